/*
 * Holds what the movement states share, and drives the one that is current. Input handlers only
 * set flags and directions; the states act on them at the next physics step, which keeps motion in
 * step with physics. The states also come here for their questions about ground, water, slope and
 * heading. Animation events end what a clip has started, such as the climb over the top. `Init`
 * must run before input or physics steps, since it sets the speeds, layers and probes and makes
 * the states.
 */
#include "game/player/client/movement/PlayerMovementStateMachine.h"

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/player/AttachPoint.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerPace.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/PlayerStamina.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateData.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/progression/PlayerStat.h"

using enum PlayerMovementState;

namespace {

constexpr float LightLeapCost = 20;
constexpr float HeavyLeapCost = 30;

}  // namespace

// Defined here, where `PlayerMovementStateData` is a complete type, as destroying the table
// requires.
PlayerMovementStateMachine::PlayerMovementStateMachine() = default;
PlayerMovementStateMachine::~PlayerMovementStateMachine() = default;

void PlayerMovementStateMachine::Init() {
    gravity = Physics::Gravity.y;
    InitAnimationHelper();
    // Comes before the first state is entered, because the states' probes and speeds are set in
    // it.
    InitMovement();
    state = std::make_unique<PlayerMovementStateData>(*this);
    currentState = state->Find(GROUNDED);
    currentState->EnterState();
}

void PlayerMovementStateMachine::InitAnimationHelper() {
    PlayerAnimationEventsHelper& events = *GetComponent<PlayerAnimationEventsHelper>();
    events.OnClimbToTop.Add(this, &PlayerMovementStateMachine::OnClimbToTop);
    events.OnCrouchToStand.Add(this, &PlayerMovementStateMachine::OnCrouchToStand);
    events.OnDisableCharacterController.Add(this, [this] { Player()->CharacterController->SetEnabled(false); });
    events.OnEnableCharacterController.Add(this, [this] { Player()->CharacterController->SetEnabled(true); });
    events.OnAutoSetAnimSpeed.Add(this, &PlayerMovementStateMachine::OnAutoSetAnimSpeed);
    events.OnResetMovement.Add(this, &PlayerMovementStateMachine::ResetMovementBoolData);
}

void PlayerMovementStateMachine::InitMovement() {
    const float stat = Player()->CharacterData->PlayerStat->Get(Stat::MOV_SPD);
    // The speeds are worked out from the stat as it stands at this call; a later change of the
    // stat does not reach them by itself.
    const float base = PlayerPace::BaseSpeed(stat);
    walkSpeed = climbSpeed = swimSpeed = base;
    sprintSpeed = PlayerPace::SprintShare * base;
    dodgeSpeed = PlayerPace::DodgeShare * base;
    jumpForce = 5;

    const AttachPoint& rig = *Player()->PlayerAttachpoint;
    groundLayer = rig.groundLayer;
    wallLayer = rig.wallLayer;
    triggerSwimPoint = rig.TriggerSwimPoint;
    triggerClimbToTopPoint = rig.TriggerClimbToTopPoint;
}

void PlayerMovementStateMachine::PhysicsUpdate() {
    if (currentState)
        currentState->Step();
}

void PlayerMovementStateMachine::ResetMovementBoolData() {
    isClimb = isClimbToTop = onDodge = onJump = isMoving = false;
    // The state being left gets no exit call, so the controller, the input and, below, the gravity
    // that a climb or swim had taken away are given back here.
    OnCrouchToStand();
    gravity = Physics::Gravity.y;
    currentState = state->Find(GROUNDED);
    currentState->EnterState();
}

// Input

void PlayerMovementStateMachine::MoveInput(const InputContext& context) {
    movementInput = context.value;
    // The squared length is compared, so this means a push of about 0.00001: any real touch of the
    // stick counts, while rounding noise does not.
    isMoving = glm::dot(movementInput, movementInput) >= 9.9999994e-11f;
}

void PlayerMovementStateMachine::MobileLookInput(const InputContext& context) {
    mobileLookDir = context.value;
    Player()->PlayerCamera->OnMobileCameraLook.Raise(context);
}

void PlayerMovementStateMachine::DodgeInput(const InputContext& context) {
    // The lighter cost is enough to start one, whatever is then charged.
    if (!context.IsPerformed() || Player()->TavrinStateMachine->onAttackState ||
        Player()->PlayerStamina->Stamina() < LightLeapCost)
        return;
    // The flag lasts until the dodge ends, so it is raised only where a dodge can start; raised in
    // the air or on a wall, it would go off later.
    if (!isClimb && !onJump && !isFall && !IsSwim() && movementStateIndex != DODGE)
        onDodge = true;
}

void PlayerMovementStateMachine::JumpInput(const InputContext& context) {
    // Climbing is not ruled out: there a jump makes the climber let go and fall.
    if (!context.IsPerformed() || currentJumpCooldown > 0 || isFall || onDodge || IsSwim() ||
        movementStateIndex == SWIM)
        return;
    // With 25 stamina a light character can jump, and an overweight one, who needs 30, cannot.
    if (Player()->PlayerStamina->Stamina() >= LeapCost())
        onJump = true;
}

void PlayerMovementStateMachine::SprintInput(const InputContext&) {
    // A toggle, not a hold. With stamina at its minimum the result is off, whatever it was before.
    onSprint = !onSprint && !Player()->PlayerStamina->IsMin();
}

void PlayerMovementStateMachine::SwitchRidingInput(const InputContext&) {
    if (!isMountable || !currentState)
        return;
    // `isMountable` vouches for `mountingGO`, which is used here without a further test.
    Test_Mount& mount = *mountingGO->GetComponent<Test_Mount>();
    mount.Mount(!mount.Mounted);
}

// Questions

bool PlayerMovementStateMachine::InTheSaddle() const {
    return GetObject().Parent() && GetComponentInParents<Test_Mount>();
}

bool PlayerMovementStateMachine::GroundCheck() const {
    // Centred on the feet, the sphere reaches a radius up and sideways as well as down, so ground
    // still counts just after take-off.
    return Physics::CheckSphere(Position(), Player()->CharacterController->Radius(), groundLayer, Triggers::Ignore);
}

bool PlayerMovementStateMachine::TouchesWater(float radius) const {
    const AttachPoint& rig = *Player()->PlayerAttachpoint;
    // Trigger volumes count for water, while the ground check ignores them.
    return Physics::CheckSphere(rig.TriggerSwimPoint->Position(), radius, rig.waterLayer, Triggers::Include);
}

Vec3 PlayerMovementStateMachine::MoveDirection() const {
    // Along the heading that the player has turned the view to: the view looks along it, except where it stands aside
    // of a wall or of someone in the way, and the keys and the stick do not turn with it there.
    const PlayerCamera& view = *Player()->PlayerCamera;
    // Without a current camera, the rendered view's rotation stands in. It may be pitched, which
    // the flattening below removes.
    const Quat heading =
        view.currentCamera ? AngleAxis(view.currentCamera->xAxis.value, Axis::Up) : view.Camera->GetObject().Rotation();
    // How far the stick is pushed is lost here: (0, 0.3) and (0, 1) give the same direction of
    // length 1. The pace comes from the walk or run state.
    return Normalized(Flattened(heading * Vec3(movementInput.x, 0, movementInput.y)));
}

Vec3 PlayerMovementStateMachine::AdjustVelocityToSlope(Vec3 velocity) const {
    const auto ground = Physics::Raycast(Position(), -Axis::Up, 0.2f, groundLayer, Triggers::Ignore);
    if (!ground)
        return velocity;
    // The turn keeps the length: a velocity of 1 straight down a slope of 30 degrees becomes 0.87
    // forward and 0.5 down.
    const Vec3 along = Quat(Axis::Up, ground->normal) * velocity;
    // Only the way down is bent, so that the body follows the ground instead of stepping off into
    // the air. Uphill, the level velocity is kept.
    return along.y < 0 ? along : velocity;
}

float PlayerMovementStateMachine::LeapCost() const {
    return Player()->CharacterData->IsOverweight ? HeavyLeapCost : LightLeapCost;
}

void PlayerMovementStateMachine::SetIsClimb(bool value) {
    // Letting go always works; taking hold is refused without stamina, so callers need not test
    // for it.
    isClimb = value && !Player()->PlayerStamina->IsMin();
}

void PlayerMovementStateMachine::SetControl(bool value) {
    hasControl = value;
    Player()->CharacterController->SetEnabled(value);
}

// Clip events

void PlayerMovementStateMachine::OnClimbToTop() {
    isClimbToTop = isClimb = false;
    OnCrouchToStand();
    // The flags are cleared first, or the grounded state could find `isClimb` still set and go
    // straight back to the wall.
    currentState->SwitchCurrentState(GROUNDED);
}

void PlayerMovementStateMachine::OnCrouchToStand() {
    Player()->CharacterController->SetEnabled(true);
    Player()->PlayerInputManager->SetMovementInputEnable();
}

void PlayerMovementStateMachine::OnAutoSetAnimSpeed() {
    if (movementStateIndex == CLIMB)
        Player()->Animator->speed = isClimbToTop || isMoving ? 1 : 0;
}
