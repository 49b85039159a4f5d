/*
 * Launches the shot with one impulse, after which the trigger callback or the flight time ends it.
 * The server alone decides damage and removal, while a client only plays the particles. Damage is
 * read at launch, so a later change of the owner's attack leaves it alone.
 */
#include "game/creatures/monsters/Monster_Projectile.h"

#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/creatures/monsters/MonsterRegistration.h"

REGISTER_COMPONENT(Monster_Projectile);

namespace {
constexpr float FlightTime = 5;
constexpr float ExplosionTime = 1.5f;
}  // namespace

void Monster_Projectile::OnStart() {
    if (particle)
        particle->Play();
    if (!App().IsServer())
        return;
    damage = owner ? owner->Atk() : 0;
    GetComponent<RigidBody>()->AddImpulse(GetObject().Forward() * projectileSpeed);
    GetObject().Destroy(FlightTime);
}

void Monster_Projectile::OnTriggerEnter(Collider& other) {
    if (!App().IsServer() || IsBeingDestroyed() || other.IsTrigger() ||
        (owner && other.GetObject().IsWithin(owner->GetObject())))
        return;
    // Comes first, so that another trigger sees IsBeingDestroyed and cannot hit again.
    GetObject().Destroy();
    if (owner)
        owner->DoDamage(other.GetObject(), damage, owner->base_data->basic_attack_sound);
    if (!explosion)
        return;
    const Ref<Object> burst = Instantiate(explosion, {.position = Position(), .rotation = Quat()});
    burst->Destroy(ExplosionTime);
    Service<NetworkServer>().Spawn(*burst);
}
