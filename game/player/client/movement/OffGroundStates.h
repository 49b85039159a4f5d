#pragma once

#include "game/player/client/movement/PlayerBaseState.h"

namespace engine {
class RigidBody;
}

/// The wind-up and the rise of a jump. The way down is a fall.
class PlayerJumpedState : public PlayerBaseState {
public:
    PlayerJumpedState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::JUMP, Kind::RootWithSubState) {}

    void EnterState() override;
    void UpdatePlayerState() override;
    void ExitPlayerState() override;

private:
    void Rise();
    void CheckSwitchState();

    float _jumpDelay = 0;
    bool _isAlreadyjump = false;
};

/// Falls, and slides off what is too steep to stand on.
class PlayerFallState : public PlayerBaseState {
public:
    PlayerFallState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::FALL, Kind::RootWithSubState) {}

    void EnterState() override;
    void UpdatePlayerState() override;
    void ExitPlayerState() override;

private:
    void SlideOffSlope();
    void CheckSwitchState();
};

/// Faces the wall and pays for the climb. The clips' root motion does the travelling.
class PlayerClimbState : public PlayerBaseState {
public:
    PlayerClimbState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::CLIMB, Kind::Root) {}

    void EnterState() override;
    void UpdatePlayerState() override;
    void ExitPlayerState() override;

private:
    void DetectWall();
    void Climb();
    void CheckTop();
    void CheckSwitchState();

    /// The climb over the top is under way.
    bool actionIsPerformed = false;
};

/// Floats at the surface until stamina runs out.
class PlayerSwimState : public PlayerBaseState {
public:
    PlayerSwimState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::SWIM, Kind::Root) {}

    void EnterState() override;
    void UpdatePlayerState() override;
    void ExitPlayerState() override;

private:
    void Float();
    void Swim();
    void CheckSwitchState();
};

/// Pushes the mount, which carries the rider. Only others end it.
class PlayerRidingState : public PlayerBaseState {
public:
    PlayerRidingState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::RIDING, Kind::Root) {}

    void EnterState() override;
    void UpdatePlayerState() override;

private:
    Ref<RigidBody> mountRigibody;
};
