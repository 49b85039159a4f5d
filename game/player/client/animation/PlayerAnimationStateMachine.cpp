/*
 * Builds the table of animation states, enters the grounded one and then steps the current state
 * at each physics update.
 */
#include "game/player/client/animation/PlayerAnimationStateMachine.h"

#include "game/player/client/animation/PlayerAnimationBaseState.h"

PlayerAnimationStateMachine::PlayerAnimationStateMachine() = default;
// Defaulted here because the unique_ptr needs the complete PlayerAnimationStateData to delete it.
PlayerAnimationStateMachine::~PlayerAnimationStateMachine() = default;

void PlayerAnimationStateMachine::Init() {
    state = std::make_unique<PlayerAnimationStateData>(*this);
    currentState = state->Find(PlayerMovementState::GROUNDED);
    currentState->EnterState();
}

void PlayerAnimationStateMachine::PhysicsUpdate() {
    if (currentState)
        currentState->Step();
}
