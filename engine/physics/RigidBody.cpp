#include "engine/physics/RigidBody.h"

#include "engine/content/Registry.h"
#include "engine/physics/Simulation.h"

namespace engine {

REGISTER_COMPONENT(RigidBody);

void RigidBody::Validate() const {
    if (!(mass > 0))
        throw std::invalid_argument("the mass must be above 0");
}

void RigidBody::SetKinematic(bool value) {
    isKinematic = value;
    if (isKinematic)
        velocity = Vec3(0);
    Relist();
}

void RigidBody::SetVelocity(Vec3 value) {
    if (!isKinematic && IsFinite(value))
        velocity = value;
}

void RigidBody::AddExplosionImpulse(float strength, Vec3 center, float radius, float upwardModifier) {
    const float share = radius > 0 ? Clamp01(1 - Distance(Position(), center) / radius) : 1;
    AddImpulse(Normalized(Position() - center + Axis::Up * upwardModifier) * strength * share);
}

void RigidBody::MovePosition(Vec3 position) {
    bool landed = false;
    if (IsFinite(position))
        Travel(position - Position(), landed);
}

void RigidBody::Relist() {
    const bool free = IsActiveAndEnabled() && !isKinematic;
    if (std::exchange(listed, free) == free)
        return;
    stepTravel = Vec3(0);
    auto& bodies = Service<Simulation>().freeBodies;
    if (free)
        bodies.Add(*this);
    else
        bodies.Remove(*this);
}

Vec3 RigidBody::Travel(Vec3 motion, bool& landed) {
    const auto solid = [&](const Ref<Collider>& collider) {
        return !isKinematic && collider->IsActiveAndEnabled() && !collider->IsTrigger();
    };
    Simulation& simulation = Service<Simulation>();
    const Simulation::Walker walker{.mass = mass, .passesCharacters = true};
    for (const Ref<Collider>& collider : GetObject().GetComponents<Collider>()) {
        if (!solid(collider))
            continue;
        // The solids of its children go with it, such as a horse's body above the legs that it walks on: each goes no
        // further across than it can, sliding along what it meets, so that its head stops at a wall where the legs
        // would go on. Up and down, the legs alone decide.
        Vec3 across = Flattened(motion);
        for (const Ref<Collider>& part : GetObject().GetComponentsInChildren<Collider>())
            if (&part->GetObject() != &GetObject() && solid(part) && across != Vec3(0) &&
                CollisionSpace::ShareBody(*collider, *part))
                across = Flattened(simulation.Reach(*part, across, walker));
        const auto progress = simulation.Walk(*collider, across + Axis::Up * motion.y, walker);
        landed = progress.landed;
        return progress.displacement;
    }
    GetObject().SetPosition(Position() + motion);
    return motion;
}

void RigidBody::Step() {
    constexpr float step = Clock::PhysicsStep;
    if (useGravity)
        velocity += Physics::Gravity * step;
    velocity *= Clamp01(1 - drag * step);

    bool landed = false;
    stepTravel = Travel(velocity * step, landed);
    const Vec3 achieved = stepTravel / step;
    // What stopped it takes speed away; being pushed out of something gives none.
    Vec3 along = Length(Flattened(achieved)) < Length(Flattened(velocity)) - 1e-3f ? achieved : velocity;
    along.y = 0;
    if (landed)
        velocity = MoveTowards(along, Vec3(0), friction * -velocity.y);
    else
        velocity = along + Axis::Up * std::min(velocity.y, std::max(achieved.y, 0.0f));
}

void RigidBody::TakeDrawnPose() {
    truePosition = GetObject().LocalPosition();
    GetObject().SetPosition(Position() - stepTravel * (1 - Time().stepFraction));
    drawnPosition = GetObject().LocalPosition();
}

/// A position that someone has set in the meantime stands.
void RigidBody::TakeTruePose() {
    if (GetObject().LocalPosition() == drawnPosition)
        GetObject().SetLocalPosition(truePosition);
}

}  // namespace engine
