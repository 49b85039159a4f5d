/*
 * Moves a townsperson from waypoint to waypoint and plays its bumps and turns. A bump and a turn
 * share `currentRoutine`, so starting one stops the other, and both halt the agent through
 * `StopAndPlay` and release it at their end. `_isRotate` outlives a turn that was cut short, which
 * is how the bump knows to look at the corner again.
 */
#include "game/creatures/client/ambient/NPC_Walk.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(NPC_Base);
REGISTER_COMPONENT(NPC_Walk);

namespace {

constexpr float BumpForce = 1500;

bool IsOnRight(const Object& walker, Vec3 point) {
    return glm::dot(walker.Right(), point - walker.Position()) >= 0;
}

const char* BumpAnimation(const Object& walker, const Collision& collision) {
    return IsOnRight(walker, collision.collider->Position()) ? "Soft_Right_Bump" : "Soft_Left_Bump";
}

}  // namespace

void NPC_Base::OnCollisionEnter(const Collision& collision) {
    if (collision.collider->Tag() == "Player")
        GetComponent<Animator>()->CrossFade(BumpAnimation(GetObject(), collision), 0);
}

void NPC_Walk::OnCreate() {
    _agent = GetComponent<NavAgent>();
    _npcAnimator = GetComponent<Animator>();
}

void NPC_Walk::OnCollisionEnter(const Collision& collision) {
    // The impulse divided by the physics step gives the force of the hit; a force of exactly
    // `BumpForce` is still ignored.
    if (collision.collider->Tag() != "Player" || Length(collision.impulse) / Clock::PhysicsStep <= BumpForce)
        return;
    currentRoutine.Stop();
    currentRoutine = BumpStage(BumpAnimation(GetObject(), collision));
}

void NPC_Walk::NextWaypoint() {
    if (_waypoints.empty())
        return;
    // Wraps round at the end: with three waypoints, 2 is followed by 0. As the index starts at 0,
    // a fresh walker first sets out for waypoint 1.
    _targetWaypoint = (_targetWaypoint + 1) % int(_waypoints.size());
    _agent->SetDestination(_waypoints[_targetWaypoint]->Position());
    CheckRotation();
}

void NPC_Walk::CheckRotation() {
    const Vec3 waypoint = _waypoints.at(_targetWaypoint)->Position();
    const Vec3 direction = Flattened(waypoint - Position());
    _isRotate = Angle(GetObject().Forward(), direction) > 90;
    if (!_isRotate)
        return;
    currentRoutine.Stop();
    currentRoutine = RotateStage(LookRotation(direction), IsOnRight(GetObject(), waypoint) ? "RightTurn" : "LeftTurn");
}

float NPC_Walk::StopAndPlay(const std::string& animation) {
    _agent->isStopped = true;
    _npcAnimator->CrossFade(animation, 0);
    return _npcAnimator->TargetState().length;
}

Routine NPC_Walk::BumpStage(std::string animation) {
    co_await Delay(StopAndPlay(animation));
    _agent->isStopped = false;
    // The walker may have been pushed about, so the angle is measured anew instead of resuming the
    // old turn.
    if (_isRotate)
        CheckRotation();
}

Routine NPC_Walk::RotateStage(Quat targetRotation, std::string animation) {
    const float turnTime = StopAndPlay(animation);
    for (float elapsed = 0; elapsed < turnTime; elapsed += Time().delta) {
        // Each blend starts from the rotation reached so far, so the turn runs ahead of an even
        // one.
        GetObject().SetRotation(Slerp(GetObject().Rotation(), targetRotation, elapsed / turnTime));
        _agent->SetVelocity(Vec3(0));
        co_await NextFrame();
    }
    // The loop ends before the blend reaches 1, so the exact rotation is set here.
    GetObject().SetRotation(targetRotation);
    _isRotate = false;
    _agent->isStopped = false;
}
