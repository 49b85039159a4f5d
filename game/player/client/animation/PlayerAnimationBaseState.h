#pragma once

#include "engine/animation/Animator.h"
#include "game/core/Engine.h"
#include "game/player/client/LocomotionState.h"

class PlayerAnimationStateMachine;
class PlayerMovementStateMachine;

/// A state of `PlayerAnimationStateMachine`. It lasts for as long as the movement state of the same key.
class PlayerAnimationBaseState : public LocomotionState<PlayerAnimationStateMachine, PlayerAnimationBaseState> {
public:
    using LocomotionState::LocomotionState;

    void EnterState() final;
    void UpdatePlayerState() final;

protected:
    virtual void OnEnter() {}
    /// Once a physics step.
    virtual void Blend() {}

    PlayerComponents& Player() const;
    const PlayerMovementStateMachine& Movement() const;
    Animator& Graph() const;

private:
    void Arrive() override;
    void CheckSwitchState();
};

/// Makes the animation states of one machine.
class PlayerAnimationStateData : public LocomotionTable<PlayerAnimationBaseState> {
public:
    explicit PlayerAnimationStateData(PlayerAnimationStateMachine& context);
};
