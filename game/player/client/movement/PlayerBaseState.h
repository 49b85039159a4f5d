#pragma once

#include "game/core/Engine.h"
#include "game/player/client/LocomotionState.h"

class PlayerMovementStateMachine;

/// A state of `PlayerMovementStateMachine`.
class PlayerBaseState : public LocomotionState<PlayerMovementStateMachine, PlayerBaseState> {
public:
    using LocomotionState::LocomotionState;

    /// Reports the state's key to the machine.
    void EnterState() override;

protected:
    static constexpr float WallReach = 0.5f;

    PlayerComponents& Player() const;
    Object& Body() const;
    bool IsDead() const;
    bool IsOverweight() const;

    void Move(Vec3 motion) const;
    /// Speeds the fall for one step and moves by the new velocity.
    void ApplyGravity(float multiplier) const;
    /// Where probes for a wall start: halfway up the body.
    Vec3 WallProbeOrigin() const;
    bool IsWallAhead() const;
    /// Puts a drawn weapon away, for the hands are needed.
    void LeaveCombat() const;
};
