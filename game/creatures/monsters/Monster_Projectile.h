#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

namespace engine {
class ParticleSystem;
}

class Monster_Base;

/// A monster's shot. It flies straight ahead on the server and ends at the first solid thing that it meets.
class Monster_Projectile : public Component, public TriggerListener {
public:
    /// A networked template, made where it hits.
    TemplatePtr explosion;
    Ref<ParticleSystem> particle;
    /// The strength of the impulse that launches it.
    float projectileSpeed = 0;
    FIELDS(explosion, particle, projectileSpeed)

    Ref<Monster_Base> owner;

private:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;

    float damage = 0;
};
