/*
 * Keeps each animation state in step with the movement machine: an update blends first, then
 * compares the key last entered with the movement machine's and switches if they differ. Root
 * states and sub states do this with separate pairs of keys.
 */
#include "game/player/client/animation/PlayerAnimationBaseState.h"

#include "game/player/PlayerComponents.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

// The key is recorded before OnEnter, so CheckSwitchState sees no difference until the movement
// machine moves on.
void PlayerAnimationBaseState::EnterState() {
    (_isRootState ? _context.animStateIndex : _context.animSubStateIndex) = key;
    OnEnter();
}

// The parent enters before its sub state, so where both write a parameter the sub state's value
// stands.
void PlayerAnimationBaseState::Arrive() {
    EnterState();
    if (_currentSubState)
        _currentSubState->EnterState();
}

void PlayerAnimationBaseState::UpdatePlayerState() {
    Blend();
    CheckSwitchState();
}

void PlayerAnimationBaseState::CheckSwitchState() {
    const PlayerMovementState shown = _isRootState ? _context.animStateIndex : _context.animSubStateIndex;
    const PlayerMovementState wanted = _isRootState ? Movement().movementStateIndex : Movement().movementSubStateIndex;
    if (shown != wanted)
        SwitchCurrentState(wanted);
}

PlayerComponents& PlayerAnimationBaseState::Player() const {
    return *_context.Player();
}

const PlayerMovementStateMachine& PlayerAnimationBaseState::Movement() const {
    return *Player().MovementStateMachine;
}

Animator& PlayerAnimationBaseState::Graph() const {
    return *Player().Animator;
}
