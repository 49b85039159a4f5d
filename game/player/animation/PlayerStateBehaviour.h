#pragma once

#include "engine/animation/StateBehaviour.h"
#include "game/core/Engine.h"

class PlayerComponents;

/// The base of behaviours on the player's animator graph. The graph runs on every side, but these act only on
/// the owner, once its parts have started.
class PlayerStateBehaviour : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const StateInfo& state, int layer) override;

protected:
    virtual void OnOwnerEnter(const StateInfo& /*state*/) {}
    virtual void OnOwnerUpdate(const StateInfo& /*state*/) {}
    virtual void OnOwnerExit(const StateInfo& /*state*/) {}

    bool IsOwner() const;

    /// Set on entry.
    Ref<PlayerComponents> Player;
};
