#include "game/player/client/movement/GroundStates.h"

#include "engine/animation/Animator.h"
#include "engine/content/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerPace.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/client/PlayerStamina.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

using enum PlayerMovementState;

namespace {

constexpr float dt = Clock::PhysicsStep;
constexpr float RunThreshold = 0.1f;
constexpr float AimingFactor = 0.5f;
constexpr float SettleSpeed = 4;
/// A stride that makes less than this share of its way is stopped; one that makes more than the other goes again.
constexpr float StoppedShare = 0.25f;
constexpr float GoingShare = 0.5f;
/// How far a running stride's feet and hands reach past the body's capsule; the figure's reach shrinks with its blend
/// as it comes to a stand.
constexpr float StrideOverreach = 0.5f;
/// How far its swinging hands reach past the capsule's side, so that one who runs past someone close by does not
/// strike them.
constexpr float StrideSideReach = 0.1f;
/// How high over the feet the way ahead is tried for someone: a townsperson's middle, the horse's belly; and for a
/// beast, whose body may lie below that, at the knees as well.
constexpr float BodyMiddle = 1;
constexpr float Knees = 0.45f;
/// How square on a stride must come at a thin leg's guard to be held off it: one that passes it at a slant goes by.
constexpr float SquareOn = 0.95f;
/// How far a swing's lunging foot and sweeping hands reach past the body's capsule below the hips, and how fast the
/// body gives way where a beast stands nearer than that.
constexpr float StrikeOverreach = 0.3f;
constexpr float GiveWaySpeed = 2;
/// A beast that fights tosses its head up as it bites, to where the hands hang at the hips, and a swing's hands sweep
/// further out than its foot: one who walks at it keeps this much room before its body, and a swing the more.
constexpr float FightingRoom = 0.2f;
constexpr float FightingStrikeOverreach = 0.45f;

/// The nearest that a body of `radius` meets something on `layer` along a flat `way` within `distance`, tried at its
/// middle and at its knees, since a beast's body may lie below a townsperson's middle.
std::optional<RaycastHit> Ahead(const char* layer, Vec3 feet, float radius, Vec3 way, float distance,
                                Triggers triggers = Triggers::Ignore) {
    std::optional<RaycastHit> nearest;
    for (const float height : {BodyMiddle, Knees})
        if (const auto met =
                Physics::SphereCast(feet + Axis::Up * height, radius, way, distance, Layers::Mask({layer}), triggers);
            met && (!nearest || met->distance < nearest->distance))
            nearest = met;
    return nearest;
}

bool IsFighting(const RaycastHit& met) {
    const Ref<Monster_Base> beast = met.collider->GetComponentInParents<Monster_Base>();
    return beast && beast->IsInBattle();
}

}  // namespace

void PlayerGroundedState::EnterState() {
    PlayerBaseState::EnterState();
    _context.isFall = false;
}

void PlayerGroundedState::UpdatePlayerState() {
    if (!IsDead())
        PressToGround();
    const PlayerTavrinStateMachine& combat = *Player().TavrinStateMachine;
    if (combat.onAttackState && !_context.isRiding && !IsDead())
        GiveWayToTheStruck();
    if (_context.movementInput.y > 0 && !combat.onAttackState && !combat.onSkill && IsWallAhead())
        _context.SetIsClimb(true);
    if (_context.currentJumpCooldown > 0)
        --_context.currentJumpCooldown;
    CheckSwitchState();
}

void PlayerGroundedState::PressToGround() {
    _context.playerVelocity = Axis::Up * (_context.gravity * dt);
    Move(_context.playerVelocity * dt);
    // Ground counts from a radius below the feet, a gap which the push alone would take seconds to close.
    // On a slope too steep to stand on, the same move is a slide.
    if (!Player().CharacterController->IsGrounded() || IsTooSteep())
        Move(-Axis::Up * (SettleSpeed * dt));
}

void PlayerGroundedState::GiveWayToTheStruck() {
    const Vec3 ahead = Flattened(Body().Forward());
    if (Length(ahead) < 1e-6f)
        return;
    const Vec3 way = Normalized(ahead);
    const auto met =
        Ahead("Monster", Body().Position(), Player().CharacterController->Radius(), way, FightingStrikeOverreach);
    if (!met)
        return;
    // Eased back, not thrown: a beast that came in close is left room for the lunge in a few frames.
    const float room = IsFighting(*met) ? FightingStrikeOverreach : StrikeOverreach;
    if (const float over = room - met->distance; over > 0)
        Move(-way * std::min(over, GiveWaySpeed * dt));
}

bool PlayerGroundedState::IsTooSteep() const {
    const auto ground =
        Physics::Raycast(Body().Position() + Axis::Up * 0.1f, -Axis::Up, 1, _context.groundLayer, Triggers::Ignore);
    return ground && Angle(Axis::Up, ground->normal) > Player().CharacterController->slopeLimit;
}

void PlayerGroundedState::CheckSwitchState() {
    if (_context.onJump && _context.currentJumpCooldown <= 0)
        SwitchCurrentState(JUMP);
    else if (_context.IsSwim())
        SwitchCurrentState(SWIM);
    else if (_context.isClimb)
        SwitchCurrentState(CLIMB);
    else if (!_context.GroundCheck())
        SwitchCurrentState(FALL);
    else if (_context.onDodge)
        SwitchCurrentState(DODGE);
}

void PlayerIdleState::EnterState() {
    PlayerBaseState::EnterState();
    _context.currentSpeed = 0;
}

void PlayerIdleState::UpdatePlayerState() {
    if (_context.isMoving)
        SwitchCurrentState(WALK);
}

void PlayerStrideState::UpdatePlayerState() {
    const PlayerComponents& player = Player();
    const bool guarding =
        player.PlayerSyncVar->OnWeaponAction && player.WeaponManager->currentWeaponType != WeaponType::Bow;
    if (guarding || player.TavrinStateMachine->onAttackState || _context.isClimb || _context.IsSwim() || IsDead())
        return;
    if (_context.isMoving)
        Movement();
    else
        _context.strideStopped = false;
    CheckSwitchState();
}

void PlayerStrideState::Stride(float speed, float share) {
    _context.currentSpeed = Player().TavrinStateMachine->isAiming ? speed * AimingFactor : speed;
    const float pace =
        Player().PlayerCombat()->IsSpeedter() ? PlayerPace::SpeedterSpeed : _context.currentSpeed * share;
    const Vec3 before = Player().Position();
    const Vec3 motion = _context.AdjustVelocityToSlope(_context.MoveDirection()) * pace * dt;
    const std::optional<Vec3> heldOff = HeldOffSomeone(motion);
    Move(heldOff.value_or(motion));
    // What counts is the way made where the body is turned: sliding along a wall or round someone at a steep angle, the
    // figure faces into them. Between the two shares the last word stands, so that a stride that now and then
    // catches does not flicker.
    const Vec3 way = Flattened(motion);
    const float made = glm::dot(Flattened(Player().Position() - before), way) / std::max(glm::dot(way, way), 1e-12f);
    if (made < StoppedShare)
        _context.strideStopped = true;
    else if (made > GoingShare)
        _context.strideStopped = false;
}

std::optional<Vec3> PlayerStrideState::HeldOffSomeone(Vec3 motion) const {
    // The feet swing out nearly as far until the blend is halfway to a stand.
    const float blend = Player().Animator->GetFloat(PlayerAnimationStateMachine::MoveZHashId);
    const float stride = std::clamp(blend * 2, 0.0f, 1.0f);
    const float reach = StrideOverreach * stride, side = StrideSideReach * stride;
    const Vec3 flat = Flattened(motion);
    const float length = Length(flat);
    if (_context.isRiding || length < 1e-6f)
        return std::nullopt;
    const Vec3 way = flat / length;
    // Only the part of the stride that comes in towards them is held back, so that one who passes them slides round.
    const auto heldBy = [&](const RaycastHit& met, float keep) -> std::optional<Vec3> {
        const Vec3 out = Normalized(Flattened(met.normal));
        const float closing = -glm::dot(flat, out), room = met.distance * -glm::dot(way, out) - keep;
        const float over = closing - std::max(room, 0.0f);
        return closing > 0 && over > 0 ? std::optional(out * over) : std::nullopt;
    };
    // Tried with the body as wide as the hands swing, and as far ahead as the feet reach past that; a beast and a
    // thin leg's guard at the knees too.
    const float radius = Player().CharacterController->Radius() + side;
    std::optional<Vec3> held;
    const auto holdBack = [&](const std::optional<Vec3>& back) {
        if (back && (!held || Length(*back) > Length(*held)))
            held = back;
    };
    if (reach > 0) {
        if (const auto met = Physics::SphereCast(Body().Position() + Axis::Up * BodyMiddle, radius, way,
                                                 length + reach - side, Layers::Mask({"NPC"}), Triggers::Ignore))
            holdBack(heldBy(*met, reach - side));
        // A prop's leg too thin for its collider to hold the figure off, such as the tripod's over the cook's fire,
        // has a guard round it that only a stride meets, and only one that comes at it rather than past it.
        if (const auto met =
                Ahead("StrideGuard", Body().Position(), radius, way, length + reach - side, Triggers::Include);
            met && -glm::dot(way, Normalized(Flattened(met->normal))) > SquareOn)
            holdBack(heldBy(*met, reach - side));
    }
    if (const auto beast =
            Ahead("Monster", Body().Position(), radius, way, length + std::max(reach - side, FightingRoom))) {
        const float keep = IsFighting(*beast) ? FightingRoom : reach - side;
        if (keep > 0)
            holdBack(heldBy(*beast, keep));
    }
    if (held)
        return motion + *held;
    return std::nullopt;
}

bool PlayerStrideState::WantsToRun() const {
    return _context.isMoving && Length(_context.movementInput) >= RunThreshold && !IsOverweight();
}

void PlayerWalkState::Movement() {
    Stride(_context.walkSpeed, 0.5f);
}

void PlayerWalkState::CheckSwitchState() {
    if (WantsToRun())
        SwitchCurrentState(RUN);
    else if (!_context.isMoving)
        SwitchCurrentState(IDLE);
}

void PlayerRunState::Movement() {
    Stride(_context.sprintSpeed, 1);
}

void PlayerRunState::CheckSwitchState() {
    if (!WantsToRun())
        SwitchCurrentState(WALK);
}

void PlayerDodgeState::EnterState() {
    Player().PlayerCombat()->SetImmortal(true);
    PlayerBaseState::EnterState();
    Player().PlayerStamina->DecreaseStamina(_context.LeapCost());
}

void PlayerDodgeState::UpdatePlayerState() {
    _context.playerVelocity.y += _context.gravity * dt;
    Move(_context.playerVelocity * dt);
    const Vec3 direction = _context.isMoving ? _context.MoveDirection() : Body().Forward();
    Move(_context.AdjustVelocityToSlope(direction) * _context.dodgeSpeed * dt);
    if (!_context.onDodge)
        SwitchCurrentState(GROUNDED);
}

void PlayerDodgeState::ExitPlayerState() {
    Player().PlayerCombat()->SetImmortal(false);
    _context.onDodge = false;
}
