#pragma once

#include "game/combat/CombatState.h"
#include "game/core/Engine.h"

class PlayerComponents;
class PlayerTavrinStateMachine;

/// One of the local player's stances: roaming, ready to fight, or dead. Entering one reports it to the server.
class TavrinCombatBaseState {
public:
    TavrinCombatBaseState(PlayerTavrinStateMachine& machine, CombatState value);
    virtual ~TavrinCombatBaseState() = default;

    virtual void EnterState();
    virtual void ExitPlayerState() {}
    /// Turns the player towards the nearest monster, in a stance that does so.
    virtual void NearestTargetCheck() {}
    /// Does nothing for the present stance, or for a value without one.
    virtual void SwitchCombatState(CombatState state);

protected:
    PlayerComponents& Player() const;

    Ref<PlayerTavrinStateMachine> _context;

private:
    CombatState stateValue;
};

/// The states for `IDLE`, `PREPARE` and `DIE`.
class TavrinCombatStateData {
public:
    explicit TavrinCombatStateData(PlayerTavrinStateMachine& machine);

    OrderedMap<CombatState, std::shared_ptr<TavrinCombatBaseState>> CombatStates;

    std::shared_ptr<TavrinCombatBaseState> Idle() const { return CombatStates.at(CombatState::IDLE); }
};
