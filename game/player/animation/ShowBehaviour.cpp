#include "engine/animation/Animator.h"
#include "engine/animation/StateBehaviour.h"
#include "game/player/AttachPoint.h"

/// Shows a tool or a weapon's trail during its state, for everyone who sees the player.
class ShowBehaviour : public StateBehaviour {
public:
    /// A path below the rig's `VfxHolder`.
    std::string object;
    /// The normalised time at which it appears.
    float from = 0;
    /// A following state that goes on showing it.
    std::string keptFor;
    FIELDS(object, from, keptFor)

    void OnStateUpdate(Animator& animator, const StateInfo& state, int) override {
        Show(animator, state.normalizedTime >= from);
    }
    void OnStateExit(Animator& animator, const StateInfo&, int layer) override {
        Show(animator, animator.TargetState(layer).IsName(keptFor));
    }

private:
    void Show(const Animator& animator, bool shown) {
        if (!shownObject)
            shownObject = animator.GetComponent<AttachPoint>()->VfxHolder->Find(object);
        shownObject->SetActive(shown);
    }

    /// Found once for each animator, which has an instance of its own.
    Ref<Object> shownObject;
};

REGISTER_STATE_BEHAVIOUR(ShowBehaviour);
