#pragma once

#include "engine/animation/AnimatorName.h"
#include "engine/content/Blueprint.h"

/// Lets a state of an animator graph list the class under `behaviours`. Write it once, in the class's source file.
#define REGISTER_STATE_BEHAVIOUR(Type)                                        \
    [[maybe_unused]] static const bool ENGINE_JOIN(registered, __COUNTER__) = \
        ::engine::Blueprint<::engine::StateBehaviour>::Register<Type>(#Type)

namespace engine {

class Animator;

/// Code that sits on a state of an animator graph; each animator has its own instance for each state.
/// Entry comes as the cross-fade into the state begins, an update once a frame, and exit when the
/// cross-fade out of it ends or is cut short. Every entry is followed by one exit before the next entry.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    /// Reaching this body shows that it is not overridden.
    virtual void OnStateUpdate(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) { SkipUpdates(); }
    virtual void OnStateExit(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}

    FIELDS()

protected:
    /// Says that the updates would do nothing until the state is entered again, so that they are not made.
    void SkipUpdates() { skipsUpdates = true; }

private:
    friend class Animator;

    bool skipsUpdates = false;
};

}  // namespace engine
