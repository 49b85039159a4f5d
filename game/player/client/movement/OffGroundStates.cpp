/*
 * Runs the states in which the character is off its feet: jumping, falling, climbing, swimming and
 * riding. On a physics step the active state reads the input flags and speeds in `_context`, pays
 * stamina where the motion costs it, moves the body or the mount, and then, except in the saddle,
 * asks whether another state takes over. A rise becomes a fall once its upward speed is spent, and
 * so does a climb or swim that loses its wall or water. Climbing and swimming set the shared
 * gravity to zero on entry, so their exits must restore it, or the next state would hang in the
 * air.
 */
#include "game/player/client/movement/OffGroundStates.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerPace.h"
#include "game/player/client/PlayerStamina.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/quests/client/QuestManager.h"

using enum PlayerMovementState;

namespace {

constexpr float dt = Clock::PhysicsStep;

constexpr float StandingJumpWindUp = 0.35f;
// Counted down by `PlayerGroundedState`, so the wait starts at the landing, not at the leap.
constexpr int JumpCooldownSteps = 10;
constexpr float RisingGravity = 1.1f;

constexpr float ClimbProbeRadius = 0.25f;

// Stamina a second.
constexpr float ClimbDrain = 8;
constexpr float SprintClimbDrain = 20;
constexpr float SwimDrain = 3;
constexpr float OverweightDrainFactor = 1.5f;

}  // namespace

// Jumping

void PlayerJumpedState::EnterState() {
    if (Player().TavrinStateMachine->onFireInput)
        return;
    PlayerBaseState::EnterState();
    // A delay of 0 still passes the `>= 0` test once, so even a running jump starts to rise one
    // step after entry.
    _jumpDelay = _context.isMoving ? 0 : StandingJumpWindUp;
    _isAlreadyjump = false;
    Player().PlayerStamina->DecreaseStamina(_context.LeapCost());
    _context.currentJumpCooldown = JumpCooldownSteps;
}

void PlayerJumpedState::UpdatePlayerState() {
    if (IsDead())
        return;
    if (_jumpDelay >= 0)
        _jumpDelay -= dt;
    else
        Rise();
    if (IsWallAhead())
        _context.SetIsClimb(true);
    // This is the step's second move, and the height of a jump is tuned to that.
    ApplyGravity(_context.playerVelocity.y > 0 ? RisingGravity : 1);
    CheckSwitchState();
}

void PlayerJumpedState::Rise() {
    Vec3& velocity = _context.playerVelocity;
    // The exchange gives the push on the first step of the rise only; later steps just carry it
    // on.
    if (!std::exchange(_isAlreadyjump, true)) {
        _context.currentSpeed = _context.onSprint ? _context.sprintSpeed * 0.66f : _context.walkSpeed;
        // With a jump force of 5 and a gravity of -9.81 this is the root of 39.24, about 6.26
        // upwards. The floor of 0 keeps the root real if gravity is not negative.
        velocity = Axis::Up * std::sqrt(std::max(_context.jumpForce * -0.8f * _context.gravity, 0.0f));
    }
    if (velocity.y <= 0)
        _context.isFall = true;
    // The speed serves as an acceleration here: sideways motion starts at nothing and builds up
    // through the rise. With the later `ApplyGravity` at 1.1, gravity counts 2.1 times a step on
    // the way up.
    velocity += (_context.MoveDirection() * _context.currentSpeed + Axis::Up * _context.gravity) * dt;
    Move(velocity * dt);
}

void PlayerJumpedState::CheckSwitchState() {
    // The ground sphere still touches the floor as the leap begins, so a landing counts only after
    // the push and once `onJump` is cleared.
    if (_isAlreadyjump && !_context.onJump && _context.GroundCheck())
        SwitchCurrentState(GROUNDED);
    else if (_context.IsSwim())
        SwitchCurrentState(SWIM);
    else if (_context.isClimb)
        SwitchCurrentState(CLIMB);
    else if (_context.isFall)
        SwitchCurrentState(FALL);
}

void PlayerJumpedState::ExitPlayerState() {
    // The fall that follows starts from rest and gathers its own speed, sideways as well as down.
    _context.playerVelocity = Vec3(0);
    _context.currentSpeed = _context.onSprint ? _context.sprintSpeed : _context.walkSpeed;
}

// Falling

void PlayerFallState::EnterState() {
    PlayerBaseState::EnterState();
    _context.onJump = false;
    // The wall has to be found again during the fall before it can be climbed.
    _context.SetIsClimb(false);
    _context.isFall = true;
}

void PlayerFallState::UpdatePlayerState() {
    if (IsDead())
        return;
    if (IsWallAhead())
        _context.SetIsClimb(true);
    ApplyGravity(PlayerPace::FallingGravity);
    SlideOffSlope();
    // `ApplyGravity` has already made one of the step's moves, so this makes up the rest in one
    // go.
    Move(_context.playerVelocity * (PlayerPace::FallMovesPerStep - 1) * dt);
    CheckSwitchState();
}

void PlayerFallState::SlideOffSlope() {
    const CharacterController& controller = *Player().CharacterController;
    const auto ground = Physics::SphereCast(Body().Position() + Axis::Up, controller.Radius() / 2, -Axis::Up, 2,
                                            _context.groundLayer, Triggers::Ignore);
    if (!ground)
        return;
    // Degrees beyond what the controller can stand on: ground at 60 against a limit of 45 gives
    // 15, and the steeper the ground, the harder the push.
    const float excess = Angle(Axis::Up, ground->normal) - controller.slopeLimit;
    if (excess <= 0)
        return;
    const Vec3 downhill = Normalized(ProjectOnPlane(-Axis::Up, ground->normal));
    // At least 1, so that ground barely over the limit still sheds the character. Only the level
    // part is added, since gravity already sees to the drop.
    _context.playerVelocity += Flattened(downhill) * std::max(excess, 1.0f) * dt;
}

void PlayerFallState::CheckSwitchState() {
    // Ground comes before water and wall. A wall in reach is grabbed only while the stick is
    // pushed forward; otherwise the character falls past it.
    if (_context.GroundCheck())
        SwitchCurrentState(GROUNDED);
    else if (_context.IsSwim())
        SwitchCurrentState(SWIM);
    else if (_context.isClimb && _context.movementInput.y > 0)
        SwitchCurrentState(CLIMB);
}

void PlayerFallState::ExitPlayerState() {
    _context.isFall = false;
    _context.playerVelocity = Vec3(0);
}

// Climbing

void PlayerClimbState::EnterState() {
    LeaveCombat();
    PlayerBaseState::EnterState();
    // `JumpInput` refuses while the cooldown runs, and a jump is how the climber lets go of the
    // wall.
    _context.currentJumpCooldown = 0;
    _context.gravity = 0;
    _context.playerVelocity = Vec3(0);
    _context.onJump = false;
    _context.onSprint = false;
    // A reset in the middle of a climb over the top skips the exit.
    actionIsPerformed = false;
}

void PlayerClimbState::UpdatePlayerState() {
    DetectWall();
    Climb();
    CheckSwitchState();
}

void PlayerClimbState::DetectWall() {
    // A lost wall ends the climb, except on the way over the top, where the body is expected to
    // rise above it.
    if (Physics::SphereCast(WallProbeOrigin(), ClimbProbeRadius, Body().Forward(), WallReach, _context.wallLayer))
        _context.SetIsClimb(true);
    else if (!_context.isClimbToTop)
        _context.SetIsClimb(false);
}

void PlayerClimbState::Climb() {
    // Hanging still costs no stamina, as the drain lies below this return.
    if (!_context.isClimb || !_context.isMoving || actionIsPerformed || Length(_context.movementInput) < 0.01f)
        return;
    const auto wall = Physics::SphereCast(Body().Position(), ClimbProbeRadius, Body().Forward(), 2, _context.wallLayer);
    if (!wall)
        return;
    // A sprinting climber with a heavy bag pays 20 * 1.5 = 30 a second, a light one at the usual
    // pace 8.
    const float drain = _context.onSprint ? SprintClimbDrain : ClimbDrain;
    Player().PlayerStamina->DecreaseStamina(drain * (IsOverweight() ? OverweightDrainFactor : 1) * dt);

    // Turning towards a wall at the side takes the climber round an inner corner.
    const Vec3 side = _context.movementInput.x >= 0 ? Body().Right() : -Body().Right();
    const Vec3 normal = Physics::Raycast(Body().Position(), side, 1, _context.wallLayer).value_or(*wall).normal;
    const float turn = _context.onSprint ? 2 * _context.climbSpeed : _context.climbSpeed;
    // The turn is a limit for one step, so the climber swings round to face the wall over several
    // steps instead of snapping to it.
    Body().SetRotation(RotateTowards(Body().Rotation(), LookRotation(-normal), turn));
    CheckTop();
}

void PlayerClimbState::CheckTop() {
    // While the upper probe still meets wall, there is more to climb; when it meets none, the edge
    // has been reached.
    if (Physics::Raycast(_context.triggerClimbToTopPoint->Position(), Body().Forward(), 2, _context.wallLayer))
        return;
    // From here the clip is in charge: this flag stops both `Climb` and `CheckSwitchState` until
    // `OnClimbToTop` switches to the ground. The controller is off meanwhile, so it cannot hold
    // the body back at the edge.
    actionIsPerformed = true;
    _context.SetControl(false);
    _context.isClimbToTop = true;
}

void PlayerClimbState::CheckSwitchState() {
    if (actionIsPerformed)
        return;
    // An exhausted climber falls even with the ground in reach; stepping off at the foot needs
    // stamina and the stick pulled back.
    const bool exhausted = Player().PlayerStamina->IsMin();
    if (!exhausted && _context.movementInput.y < 0 && _context.GroundCheck())
        SwitchCurrentState(GROUNDED);
    else if (exhausted || !_context.isClimb || _context.onJump)
        SwitchCurrentState(FALL);
}

void PlayerClimbState::ExitPlayerState() {
    // Undoes what the entry and `CheckTop` changed, whichever way the climb ended.
    _context.gravity = Physics::Gravity.y;
    _context.SetIsClimb(false);
    _context.playerVelocity = Vec3(0);
    actionIsPerformed = false;
    _context.SetControl(true);
    // A leaning wall has tilted the climber.
    Body().SetRotation(LookRotation(Flattened(Body().Forward())));
}

// Swimming

void PlayerSwimState::EnterState() {
    LeaveCombat();
    PlayerBaseState::EnterState();
    _context.gravity = 0;
    _context.onJump = false;
    _context.onSprint = false;
    QuestManager::Instance()->DisplayPopupByID("PTSM");
}

void PlayerSwimState::UpdatePlayerState() {
    if (IsDead())
        return;
    Float();
    Swim();
    CheckSwitchState();
}

/// Lifts the probe to the surface in small stages: a whole step's lift could end beyond the reach of `IsSwim`.
void PlayerSwimState::Float() {
    constexpr int stages = 4;
    for (int stage = 0; stage < stages && _context.TouchesWater(0.01f); ++stage) {
        // A stage lifts by a quarter of gravity times the step, and the loop ends as soon as the
        // probe leaves the water.
        _context.playerVelocity = -Physics::Gravity * dt;
        Move(_context.playerVelocity / float(stages));
    }
}

void PlayerSwimState::Swim() {
    Move(_context.MoveDirection() *
         (_context.onSprint ? PlayerPace::SwimSprintShare * _context.swimSpeed : _context.swimSpeed) * dt);
    // Moving costs 3 a second and treading water 1.5; a heavy bag makes that 4.5 and 2.25.
    const float drain = SwimDrain * (_context.isMoving ? 1 : 0.5f) * (IsOverweight() ? OverweightDrainFactor : 1);
    Player().PlayerStamina->DecreaseStamina(drain * dt);
    if (Player().PlayerStamina->IsMin())
        Player().RPC->Drown();
}

void PlayerSwimState::CheckSwitchState() {
    if (_context.GroundCheck()) {
        // Feet on the bottom are not enough: in deep water the character swims on until `IsSwim`
        // says no.
        if (!_context.IsSwim())
            SwitchCurrentState(GROUNDED);
    } else if (!_context.TouchesWater(0.5f)) {
        // The radius is far wider than the 0.01 in `Float`, so that bobbing at the surface does
        // not count as having left the water.
        SwitchCurrentState(FALL);
    }
}

void PlayerSwimState::ExitPlayerState() {
    _context.gravity = Physics::Gravity.y;
    _context.currentSpeed = _context.walkSpeed;
}

// Riding

void PlayerRidingState::EnterState() {
    PlayerBaseState::EnterState();
    _context.onSprint = false;
    // Looked up once on entry, so `mountingGO` must be set before this state begins.
    mountRigibody = _context.mountingGO->GetComponent<RigidBody>();
}

void PlayerRidingState::UpdatePlayerState() {
    // Set afresh rather than added to, so no falling speed piles up during the ride.
    _context.playerVelocity = Axis::Up * (_context.gravity * dt);
    // Neither can be done in the saddle, and must not be saved up for the dismount.
    _context.onJump = _context.onDodge = false;
    // Applied anew on each step while the stick is held, so the speed value is the strength of a
    // push, not the pace of the mount.
    if (_context.isMoving)
        mountRigibody->AddImpulse(_context.MoveDirection() *
                                  (_context.onSprint ? _context.sprintSpeed : _context.walkSpeed));
}
