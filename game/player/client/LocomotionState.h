#pragma once

#include <map>
#include <memory>

#include "game/player/PlayerMovementState.h"

class PlayerComponents;

/// The one object of each state of a machine, by key.
template <class State>
struct LocomotionTable {
    std::map<PlayerMovementState, std::unique_ptr<State>> States;

    /// Null for a key without a state.
    State* Find(PlayerMovementState key) const {
        const auto found = States.find(key);
        return found == States.end() ? nullptr : found->second.get();
    }

protected:
    /// Makes the states in order. The sub-states come first, because a root looks its own up.
    template <class... Kinds>
    void Add(auto& machine) {
        const auto add = [this](std::unique_ptr<State> state) { States.emplace(state->key, std::move(state)); };
        (add(std::make_unique<Kinds>(machine, *this)), ...);
    }
};

/// The frame that the movement and the animation states share. A machine is in one root state; some roots carry
/// a sub-state (idle, walk or run), which follows the character from one such root to the next.
/// States live as long as their table, and keep their fields from one visit to the next.
template <class Machine, class State>
class LocomotionState {
public:
    using Table = LocomotionTable<State>;
    enum class Kind { Root, RootWithSubState, SubState };

    LocomotionState(Machine& machine, const Table& table, PlayerMovementState stateKey, Kind kind)
        : key(stateKey), _context(machine), _stateData(table), _isRootState(kind != Kind::SubState) {
        if (kind == Kind::RootWithSubState)
            InitializeSubState();
    }
    virtual ~LocomotionState() = default;

    const PlayerMovementState key;

    /// One physics step of a root. Its sub-state has its turn even if the root has just been left.
    void Step() {
        UpdatePlayerState();
        if (_currentSubState)
            _currentSubState->UpdatePlayerState();
    }

    /// A key without a state is ignored.
    void SwitchCurrentState(PlayerMovementState value) {
        if (State* const next = _stateData.Find(value))
            SwitchState(*next);
    }

    virtual void EnterState() = 0;
    /// Ends by asking whether to switch.
    virtual void UpdatePlayerState() = 0;
    virtual void ExitPlayerState() {}

protected:
    /// What a switch does to the state that it goes to.
    virtual void Arrive() { EnterState(); }

    Machine& _context;
    const Table& _stateData;
    State* _currentSubState = nullptr;
    const bool _isRootState;

private:
    void InitializeSubState() { _currentSubState = _stateData.Find(PlayerMovementState::IDLE); }

    void SwitchState(State& newState) {
        LocomotionState& next = newState;
        ExitPlayerState();
        State*& carried = static_cast<LocomotionState*>(_context.currentState)->_currentSubState;
        if (next._isRootState) {
            if (carried && next._currentSubState)
                next._currentSubState = carried;
            _context.currentState = &newState;
        } else if (carried) {
            carried = &newState;
        }
        next.Arrive();
    }
};
