#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace engine {

/// Moves its object by a velocity in every physics step, unless it is kinematic. It never turns by itself. The first
/// solid collider of its object keeps it out of scenery, and across the ground and as it is turned the solid colliders
/// of its children do too; characters do not stop it, they are pushed aside.
/// With only triggers it flies through everything.
class RigidBody : public Component {
public:
    FIELDS(mass, drag, friction, useGravity, isKinematic)
    void Validate() const;

    float mass = 1;
    /// The share of its velocity that it loses in a second.
    float drag = 0;
    float friction = 0.6f;
    bool useGravity = true;

    /// A kinematic body is moved only by its transform, and has no velocity.
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);

    Vec3 Velocity() const { return velocity; }
    void SetVelocity(Vec3 value);
    void AddImpulse(Vec3 impulse) { SetVelocity(velocity + impulse / mass); }
    /// Pushes it away from a point `upwardModifier` below `center`, by an impulse that fades to nothing at `radius`.
    void AddExplosionImpulse(float strength, Vec3 center, float radius, float upwardModifier = 0);
    /// Moves it at once: a kinematic body regardless of what is in the way, a free one as far as it can.
    void MovePosition(Vec3 position);
    /// Turns it at once: a kinematic body regardless of what is in the way, a free one as far towards `rotation` as
    /// its solids have room. A long body turned into a wall beside it eases away from it on its legs, where they can
    /// step, and stops only where it has no room to. Whether it turned all the way.
    bool MoveRotation(Quat rotation);

private:
    friend class Simulation;

    void OnEnable() override { Relist(); }
    void OnDisable() override { Relist(); }
    void Relist();
    void Step();
    void TakeDrawnPose();
    void TakeTruePose();
    /// Returns how far it got.
    Vec3 Travel(Vec3 motion, bool& landed);
    /// The solid collider that it walks on, then the solids of its children that go with it; none when it is
    /// kinematic or has no solid.
    std::vector<Ref<Collider>> Solids() const;

    bool isKinematic = false;
    bool listed = false;
    Vec3 velocity;
    /// How far the last step took it, for drawing it between steps.
    Vec3 stepTravel;
    Vec3 truePosition;
    Vec3 drawnPosition;
};

}  // namespace engine
