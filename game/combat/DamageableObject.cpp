/*
 * Moves a skill's thrown or placed object and reports its hits. Initialize readies a possibly
 * reused object from the fields its spawner set; a later trigger contact with an enemy stops it
 * and passes the damage to the thrower's combat component.
 */
#include "game/combat/DamageableObject.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/monsters/Monster_WeakSpot.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(DamageableObject);

void DamageableObject::Initialize() {
    Player = PlayerObject->GetComponent<PlayerComponents>();
    RigidBody& body = *GetComponent<RigidBody>();
    // An earlier hit left the body kinematic, and an impulse would not move it.
    body.SetKinematic(false);
    body.SetVelocity({});  // It may come from the pool still flying.
    if (Target)
        GetObject().LookAt(Target->Position());

    // Must follow LookAt, because the impulse goes along the direction the object now faces.
    if (Type == DamageType::Projectile)
        body.AddImpulse(GetObject().Forward() * Speed);
    else if (TargetPoint)
        GetObject().SetPosition(TargetPoint->Position());
}

void DamageableObject::OnTriggerEnter(Collider& other) {
    // Only the copy that was set going knows its thrower.
    if (!Player || !Player->PlayerAttachpoint->enemyLayer.Contains(other.Layer()))
        return;
    const Ref<NetworkObject> struck = other.GetComponent<NetworkObject>();
    if (!struck)
        return;

    GetComponent<RigidBody>()->SetKinematic(true);
    const Ref<Monster_WeakSpot> weakSpot = other.GetComponentInChildren<Monster_WeakSpot>();
    const float rate = weakSpot ? weakSpot->multiplier : 1;
    // The server applies the hit directly; a client has to send it by network id.
    if (IsServer())
        Player->PlayerCombat()->ApplyProjectileHit(other.GetObject(), Damage, rate);
    else
        Player->PlayerCombat()->DoSkillDamage(struck->Id(), Damage, rate);
}
