#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct Collision {
    /// The other collider.
    Ref<Collider> collider;
    Vec3 point;
    /// Points from the other towards the one that is told.
    Vec3 normal;
    /// The mover's mass times the speed with which it ran in, along the normal.
    Vec3 impulse;
};

/// A second base for a component that wants to know when a character controller or a free rigid body
/// runs into something. Both objects are told, after the physics step, once for each unbroken contact.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;

    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

}  // namespace engine
