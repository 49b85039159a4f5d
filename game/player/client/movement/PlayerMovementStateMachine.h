#pragma once

#include "engine/input/InputAction.h"
#include "game/player/PlayerElements.h"
#include "game/player/client/movement/PlayerBaseState.h"

class PlayerMovementStateData;

/// Moves the owner's character, one physics step at a time. Input only leaves requests in its flags; the current
/// root state and then that root's sub-state act on them.
class PlayerMovementStateMachine : public PlayerElements {
public:
    PlayerMovementStateMachine();
    ~PlayerMovementStateMachine() override;

    bool hasControl = false;
    bool isMoving = false;
    /// A wall that can be climbed is ahead. Set it with `SetIsClimb`.
    bool isClimb = false;
    bool isClimbToTop = false;
    bool isFall = false;
    bool isMountable = false;
    bool isRiding = false;
    /// The mount whose trigger the player stands in.
    Ref<Object> mountingGO;

    bool onJump = false;
    bool onSprint = false;
    bool onDodge = false;
    /// X is to the right, Y forward.
    Vec2 movementInput{0};
    Vec2 mobileLookDelta{0}, mobileLookDir{0}, lookDir{0};

    float gravity = 0;
    float currentSpeed = 0;
    float walkSpeed = 0, sprintSpeed = 0, dodgeSpeed = 0, swimSpeed = 0;
    /// Degrees of turn towards the wall in a step.
    float climbSpeed = 0;
    float jumpForce = 0;
    /// In physics steps on the ground.
    int currentJumpCooldown = 0;
    Vec3 playerVelocity{0};
    /// The strides are held back by what stands in the way, so that the body stands against it rather than runs on
    /// the spot with its legs and arms reaching into it.
    bool strideStopped = false;

    LayerMask groundLayer, wallLayer;
    Ref<Object> triggerSwimPoint, triggerClimbToTopPoint;

    /// Null before `Init`.
    PlayerBaseState* currentState = nullptr;
    PlayerMovementState movementStateIndex = PlayerMovementState::GROUNDED;
    PlayerMovementState movementSubStateIndex = PlayerMovementState::IDLE;

    /// Needs the character's stats, and reads its speed once.
    void Init();
    /// Puts the character back on its feet, without the exit of the state that it was in.
    void ResetMovementBoolData();

    void MoveInput(const InputContext& context);
    void LookInput(const InputContext& context) { lookDir = context.value; }
    void MobileLookDeltaInput(const InputContext& context) { mobileLookDelta = context.value; }
    void MobileLookInput(const InputContext& context);
    void DodgeInput(const InputContext& context);
    void JumpInput(const InputContext& context);
    void SprintInput(const InputContext& context);
    void SwitchRidingInput(const InputContext& context);

    /// On a horse, from the first moment of climbing on to the last of climbing down.
    bool InTheSaddle() const;
    bool GroundCheck() const;
    bool IsGround() const { return GroundCheck(); }
    bool IsSwim() const { return TouchesWater(0.17f); }
    /// Whether a sphere at the swimming probe does.
    bool TouchesWater(float radius) const;
    /// Level, of length 1 or 0, and relative to the view's heading.
    Vec3 MoveDirection() const;
    /// Tilts a move that goes downhill, so that it follows the ground.
    Vec3 AdjustVelocityToSlope(Vec3 velocity) const;
    /// What a jump or a dodge costs in stamina.
    float LeapCost() const;

    /// Refused while stamina is used up.
    void SetIsClimb(bool value);
    void SetControl(bool value);
    void SetJumpForce(float force) { jumpForce = force * 0.5f; }

private:
    void PhysicsUpdate() override;

    void InitAnimationHelper();
    void InitMovement();
    void OnClimbToTop();
    void OnCrouchToStand();
    void OnAutoSetAnimSpeed();

    std::unique_ptr<PlayerMovementStateData> state;
};
