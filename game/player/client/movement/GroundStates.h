#pragma once

#include <optional>

#include "game/player/client/movement/PlayerBaseState.h"

/// Keeps the character on the ground, and decides when it leaves it.
class PlayerGroundedState : public PlayerBaseState {
public:
    PlayerGroundedState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::GROUNDED, Kind::RootWithSubState) {}

    void EnterState() override;
    void UpdatePlayerState() override;

private:
    void PressToGround();
    /// In a swing the front foot lunges and the hands sweep past the body's capsule: a beast that stands nearer than
    /// they reach has the body ease back, so that its snout is not drawn in the player's legs or hands.
    void GiveWayToTheStruck();
    bool IsTooSteep() const;
    void CheckSwitchState();
};

/// Waits for the stick.
class PlayerIdleState : public PlayerBaseState {
public:
    PlayerIdleState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::IDLE, Kind::SubState) {}

    void EnterState() override;
    void UpdatePlayerState() override;
};

/// What walking and running share: they move the character along the ground, and through the air of a jump or fall.
class PlayerStrideState : public PlayerBaseState {
public:
    PlayerStrideState(PlayerMovementStateMachine& machine, const Table& table, PlayerMovementState stateKey)
        : PlayerBaseState(machine, table, stateKey, Kind::SubState) {}

    void UpdatePlayerState() override;

protected:
    /// `share` is the part of the speed at which the character really goes.
    void Stride(float speed, float share);
    /// Whether the stick is pushed far enough, and the bag light enough.
    bool WantsToRun() const;
    /// The stride's `motion` held back where the figure's feet and hands, which reach ahead of the body's capsule,
    /// would otherwise be drawn into someone ahead (a townsperson, the horse, a beast) before the body stops against
    /// them; none where nobody is that near.
    std::optional<Vec3> HeldOffSomeone(Vec3 motion) const;

private:
    virtual void Movement() = 0;
    virtual void CheckSwitchState() = 0;
};

/// For a stick that is barely pushed, or a bag that is too heavy.
class PlayerWalkState : public PlayerStrideState {
public:
    PlayerWalkState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerStrideState(machine, table, PlayerMovementState::WALK) {}

private:
    void Movement() override;
    void CheckSwitchState() override;
};

/// The usual pace. It costs no stamina.
class PlayerRunState : public PlayerStrideState {
public:
    PlayerRunState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerStrideState(machine, table, PlayerMovementState::RUN) {}

private:
    void Movement() override;
    void CheckSwitchState() override;
};

/// A dash that lasts until the animator leaves its dodge state.
class PlayerDodgeState : public PlayerBaseState {
public:
    PlayerDodgeState(PlayerMovementStateMachine& machine, const Table& table)
        : PlayerBaseState(machine, table, PlayerMovementState::DODGE, Kind::Root) {}

    void EnterState() override;
    void UpdatePlayerState() override;
    void ExitPlayerState() override;
};
