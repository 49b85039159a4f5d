/*
 * Moves an upright capsule on request and smooths how it is drawn between physics steps. `Move`
 * has `Simulation` walk it and adds the displacement to `travel`, which `FinishStep` turns into
 * `stepTravel` when a step ends. For a frame, `TakeDrawnPose` sets the object back by the part of
 * that step not yet reached, and `TakeTruePose` must follow to restore the pose it saved.
 */
#include "engine/physics/CharacterController.h"

#include "engine/content/Registry.h"
#include "engine/physics/Simulation.h"

namespace engine {

REGISTER_COMPONENT(CharacterController);

namespace {

Simulation::Walker WalkerOf(const CharacterController& controller) {
    return {.stepHeight = controller.stepOffset, .slopeLimit = controller.slopeLimit, .mass = controller.mass};
}

}  // namespace

void CharacterController::Move(Vec3 motion) {
    if (!IsActiveAndEnabled() || !IsFinite(motion))
        return;
    const Simulation::Progress progress = Service<Simulation>().Walk(*this, motion, WalkerOf(*this));
    grounded = progress.landed;
    travel += progress.displacement;
}

// True even when the way is wholly blocked: the answer only tells whether it is still enabled.
bool CharacterController::TryMove(Vec3 motion) {
    Move(motion);
    return IsActiveAndEnabled();
}

void CharacterController::AddSolids(std::vector<geometry::Solid>& solids) const {
    const Vec3 scale = WorldSize();
    const float worldRadius = radius * std::max(scale.x, scale.z);
    // A capsule cannot be shorter than its two caps, so at radius 0.3 a height of 0.5 counts as
    // 0.6.
    const float worldHeight = std::max(height * scale.y, 2 * worldRadius);
    const geometry::DVec3 middle = geometry::DVec3(Position()) + geometry::DVec3(0, worldHeight / 2, 0);
    solids.push_back(geometry::Solid::Capsule(middle, worldRadius, worldHeight));
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    // With no travel and equal rotations, the first frame has nothing to hold back.
    travel = stepTravel = Vec3(0);
    rotationBeforeStep = rotationAfterStep = GetObject().Rotation();
    Service<Simulation>().controllers.Add(*this);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    grounded = false;
    Service<Simulation>().controllers.Remove(*this);
}

bool CharacterController::IsPresent() const {
    const auto standsIn = [this](const Ref<Collider>& other) {
        return other != this && other->IsActiveAndEnabled() && !other->IsTrigger();
    };
    return IsActiveAndEnabled() && std::ranges::none_of(GetObject().GetComponents<Collider>(), standsIn);
}

void CharacterController::FinishStep() {
    stepTravel = std::exchange(travel, Vec3(0));
    rotationBeforeStep = std::exchange(rotationAfterStep, GetObject().Rotation());
}

void CharacterController::Settle() {
    if (!IsActiveAndEnabled())
        return;
    // Not added to `travel`, so no later frame holds this push back.
    if (const Vec3 out = Service<Simulation>().WayOut(*this, WalkerOf(*this)); out != Vec3(0))
        GetObject().SetPosition(Position() + out);
}

/// Holds back the part of the last step that the frame has not reached. Moves made between steps, such as root
/// motion, are smooth already.
void CharacterController::TakeDrawnPose() {
    Object& object = GetObject();
    const float reached = Time().stepFraction;
    // The turn from the step's end back to what the frame has reached. It is applied to the
    // present rotation, so turns made since the step stay whole.
    const Quat lag = Slerp(rotationBeforeStep, rotationAfterStep, reached) * glm::conjugate(rotationAfterStep);
    travel = Vec3(0);
    truePose = {object.LocalPosition(), object.LocalRotation()};
    // With a step of 0.1 and `reached` at 0.25, it is drawn 0.075 short of its position.
    object.SetPose(object.Position() - stepTravel * (1 - reached), lag * object.Rotation());
    drawnPose = {object.LocalPosition(), object.LocalRotation()};
    drawnAt = object.Position();
}

/// A pose that someone has set in the meantime stands.
void CharacterController::TakeTruePose() {
    Object& object = GetObject();
    if (object.LocalPosition() == drawnPose.position)
        object.SetLocalPosition(truePose.position);
    if (object.LocalRotation() == drawnPose.rotation)
        object.SetLocalRotation(truePose.rotation);
}

}  // namespace engine
