#include "engine/animation/Animator.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/base/Random.h"
#include "game/core/Engine.h"

/// On an idle state: draws which of three idle animations comes next.
class NpcIdleBehaviour : public StateBehaviour {
    void OnStateEnter(Animator& animator, const StateInfo&, int) override {
        animator.SetInteger("Actions", Random().Range(0, 3));
    }
};

REGISTER_STATE_BEHAVIOUR(NpcIdleBehaviour);
