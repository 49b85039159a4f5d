/*
 * Spawns the objects that skills throw or place, from a pool on the server. PrewarmPools must run
 * first, since it also sets the Player whose shooting point and object a cast uses.
 */
#include "game/combat/DamageableObjectSpawner.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkServer.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(DamageableObjectSpawner);

void DamageableObjectSpawner::PrewarmPools() {
    if (App().IsServer())
        Service<NetworkServer>().Prewarm(SpawnedObject, 15);
    Player = LocalPlayer();
}

Ref<DamageableObject> DamageableObjectSpawner::SpawnCastObject(Ref<Object> target, DamageableObject::DamageType type,
                                                               float damage, float speed, Element element) {
    if (!RequireServer("SpawnCastObject"))
        return nullptr;
    NetworkServer& server = Service<NetworkServer>();
    const Ref<Object> object = server.TakePooled(SpawnedObject, Player->PlayerAttachpoint->ShootingPoint->Position());
    server.Spawn(*object);

    const Ref<DamageableObject> cast = object->GetComponent<DamageableObject>();
    cast->PlayerObject = Player->GetObject();
    // One target serves both uses: a projectile faces it, and a hitscan object is also placed on
    // it.
    cast->Target = cast->TargetPoint = target;
    cast->Type = type;
    cast->Damage = damage;
    cast->Speed = speed;
    cast->Element = element;
    // Comes after all the fields, because Initialize reads the thrower, target, type and speed.
    cast->Initialize();
    DeactivateObject(object, 10);
    return cast;
}

Routine DamageableObjectSpawner::DeactivateObject(Ref<Object> object, float seconds) {
    co_await Delay(seconds);
    // The object may have gone during the wait. Pool mode keeps it for a later TakePooled.
    if (object)
        Service<NetworkServer>().Despawn(*object, DespawnMode::Pool);
}
