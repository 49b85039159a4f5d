/*
 * Holds the table of animation states, the current root state and the keys last entered, which the
 * states write themselves and compare with those of the movement machine. Init builds the table
 * and enters the first state; until then the physics step does nothing. The hashes are computed at
 * compile time from the graph's own strings, so renaming a state or parameter in the graph means
 * changing its string here too.
 */
#pragma once

#include "engine/animation/AnimatorName.h"
#include "game/player/PlayerElements.h"
#include "game/player/PlayerMovementState.h"

class PlayerAnimationBaseState;
class PlayerAnimationStateData;

/// Follows the owner's movement state machine and writes the animator's parameters to match.
/// It also holds the names that the player's animator graph answers to.
class PlayerAnimationStateMachine : public PlayerElements {
public:
    // States
    static constexpr int IdleHashId = StringToHash("Idle");
    static constexpr int JumpHashId = StringToHash("Jump");
    static constexpr int ClimbTreeHashId = StringToHash("Climb Blend Tree");
    static constexpr int DieHashId = StringToHash("Die");
    // LandingBehaviour fades to this instead of Die when the dead player is swimming.
    static constexpr int DrownHashId = StringToHash("drowning");

    // Parameters
    static constexpr int MoveXHashId = StringToHash("moveX");
    static constexpr int MoveZHashId = StringToHash("moveZ");
    static constexpr int MovingHashId = StringToHash("IsMoving");
    static constexpr int OngroundHashId = StringToHash("OnGround");
    static constexpr int IsJumpHashId = StringToHash("IsJump");
    static constexpr int IsFallHashId = StringToHash("IsFall");
    static constexpr int IsDodgeHashId = StringToHash("IsDodge");
    static constexpr int ClimbHashId = StringToHash("IsClimbing");
    static constexpr int ClimbToTopHashId = StringToHash("IsClimbtoTop");
    static constexpr int SwimmingHashId = StringToHash("IsSwimming");
    static constexpr int SwimmoveHashId = StringToHash("IsSwimMove");
    static constexpr int IsRiding = StringToHash("IsRiding");
    static constexpr int IsDieHashId = StringToHash("IsDie");
    static constexpr int IsForceRoamingHashId = StringToHash("IsForceRoaming");
    static constexpr int IsPrepareHashId = StringToHash("IsPrepare");
    static constexpr int IsRoamingHashId = StringToHash("IsRoaming");
    static constexpr int SwapWeaponOP = StringToHash("SwapWeaponOP");
    static constexpr int CombatState = StringToHash("CombatState");

    PlayerAnimationStateMachine();
    ~PlayerAnimationStateMachine() override;

    /// Null before `Init`.
    PlayerAnimationBaseState* currentState = nullptr;
    // Written by a root state's EnterState and compared with movementStateIndex; a difference
    // causes a switch.
    PlayerMovementState animStateIndex = PlayerMovementState::GROUNDED;
    // The same for sub states, against movementSubStateIndex.
    PlayerMovementState animSubStateIndex = PlayerMovementState::IDLE;

    /// Starts afresh on the ground, without the exit of any earlier state.
    void Init();

private:
    void PhysicsUpdate() override;

    // Owns the states. Init replaces the table and at once looks currentState up in the new one.
    std::unique_ptr<PlayerAnimationStateData> state;
};
