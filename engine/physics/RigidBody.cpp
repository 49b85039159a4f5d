#include "engine/physics/RigidBody.h"

#include <algorithm>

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

std::vector<Ref<Collider>> RigidBody::Solids() const {
    const auto solid = [&](const Ref<Collider>& collider) {
        return !isKinematic && collider->IsActiveAndEnabled() && !collider->IsTrigger();
    };
    std::vector<Ref<Collider>> solids;
    for (const Ref<Collider>& collider : GetObject().GetComponents<Collider>()) {
        if (!solid(collider))
            continue;
        solids.push_back(collider);
        for (const Ref<Collider>& part : GetObject().GetComponentsInChildren<Collider>())
            if (&part->GetObject() != &GetObject() && solid(part) && CollisionSpace::ShareBody(*collider, *part))
                solids.push_back(part);
        break;
    }
    return solids;
}

Vec3 RigidBody::Travel(Vec3 motion, bool& landed) {
    const std::vector<Ref<Collider>> solids = Solids();
    if (solids.empty()) {
        GetObject().SetPosition(Position() + motion);
        return motion;
    }
    Simulation& simulation = Service<Simulation>();
    const Simulation::Walker walker{.mass = mass, .passesCharacters = true};
    // The solids of its children go with it, such as a horse's body above the legs that it walks on: each goes no
    // further across than it can, sliding along what it meets, so that its head stops at a wall where the legs
    // would go on. Up and down, the legs alone decide: the others climb onto nothing, so that a head meets a low body
    // before it, such as a boar's back, rather than step up over it.
    Simulation::Walker carried = walker;
    carried.stepHeight = carried.slopeLimit = 0;
    Vec3 across = Flattened(motion);
    for (std::size_t part = 1; part < solids.size() && across != Vec3(0); ++part)
        across = Flattened(simulation.Reach(*solids[part], across, carried));
    const auto progress = simulation.Walk(*solids.front(), across + Axis::Up * motion.y, walker);
    landed = progress.landed;
    return progress.displacement;
}

bool RigidBody::MoveRotation(Quat rotation) {
    Object& object = GetObject();
    const Quat from = object.Rotation();
    const std::vector<Ref<Collider>> solids = Solids();
    if (solids.empty()) {
        object.SetRotation(rotation);
        return true;
    }
    Simulation& simulation = Service<Simulation>();
    const Simulation::Walker walker{.mass = mass, .passesCharacters = true};
    const Vec3 pivot = Position();
    // The way out of what its solids, turned by `share` of the way and moved by `shift`, would meet, if there is one
    // across the ground: that of the solid that would go deepest.
    const auto wayOut = [&](float share, Vec3 shift) -> std::optional<Vec3> {
        const Quat turn = Slerp(from, rotation, share) * glm::inverse(from);
        Vec3 most(0);
        for (const Ref<Collider>& solid : solids) {
            const std::optional<Vec3> out = simulation.WayOutTurned(*solid, turn, pivot, shift, walker);
            if (!out)
                return std::nullopt;
            if (Length(*out) > Length(most))
                most = *out;
        }
        return most;
    };
    // Turned into something beside it, it eases away from it across the ground, as a move slides along what it
    // meets, as far as its legs can step: where it comes to turned, if it comes clear.
    constexpr int mostEasings = 4;
    constexpr float furthestEasing = 0.3f;
    const auto easedAway = [&](float share, Vec3 shift) -> std::optional<Vec3> {
        const Vec3 start = shift;
        for (int easing = 0; easing <= mostEasings; ++easing) {
            const std::optional<Vec3> out = wayOut(share, shift);
            if (!out)
                return std::nullopt;
            if (*out == Vec3(0))
                break;
            if (easing == mostEasings)
                return std::nullopt;
            shift += *out;
        }
        if (shift == start)
            return shift;
        if (Length(shift - start) > furthestEasing ||
            Distance(Flattened(simulation.Reach(*solids.front(), shift, walker)), shift) > 1e-3f)
            return std::nullopt;
        return shift;
    };
    // In turns short enough that the tip of a long body never passes through a thin wall between two of them.
    constexpr float mostDegrees = 10;
    const int turns = std::max(1, CeilToInt(Angle(from, rotation) / mostDegrees));
    float reached = 0;
    Vec3 eased(0);
    bool whole = true;
    for (int turn = 1; turn <= turns; ++turn) {
        const float share = float(turn) / float(turns);
        if (const std::optional<Vec3> there = easedAway(share, eased)) {
            reached = share;
            eased = *there;
            continue;
        }
        // Boxed in: as near as a few halvings find to where it meets what stops it.
        float stopped = share;
        for (int halving = 0; halving < 6; ++halving) {
            const float middle = (reached + stopped) / 2;
            const std::optional<Vec3> out = wayOut(middle, eased);
            (out && *out == Vec3(0) ? reached : stopped) = middle;
        }
        whole = false;
        break;
    }
    object.SetRotation(Slerp(from, rotation, reached));
    object.SetPosition(object.Position() + eased);
    return whole;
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
