#pragma once

#include "game/combat/DamageableObject.h"
#include "game/core/Singleton.h"

/// Where a skill that throws or places something gets it: pooled networked objects, spawned by the server.
class DamageableObjectSpawner : public Singleton<DamageableObjectSpawner> {
public:
    /// A networked `DamageableObject`.
    TemplatePtr SpawnedObject;
    FIELDS(SpawnedObject)

    /// The thrower of the next object. A server has no player of its own, so there the caller sets it.
    Ref<PlayerComponents> Player;

    void Initialize() { PrewarmPools(); }
    /// Launches one from the player's shooting point at `target`, or places it there. It lasts ten seconds.
    Ref<DamageableObject> SpawnCastObject(Ref<Object> target, DamageableObject::DamageType type, float damage,
                                          float speed, Element element);

private:
    void PrewarmPools();
    Routine DeactivateObject(Ref<Object> object, float seconds);
};
