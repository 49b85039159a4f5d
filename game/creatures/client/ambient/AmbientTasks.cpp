// The leaves of the ambient walkers' behaviour trees.

#include "engine/base/Random.h"
#include "engine/behaviour/BehaviourTask.h"
#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"
#include "game/creatures/client/ambient/NPC_IKManager.h"
#include "game/creatures/client/ambient/NPC_Walk.h"
#include "game/creatures/client/ambient/NpcBehaviorTree.h"

namespace {

using enum TaskStatus;

/// Runs until the walker has come as near to its destination as it can.
class AmbientWalk : public ActionTask {
protected:
    void OnAwake() override { walker = GetComponent<NpcBehaviorTree>(); }
    TaskStatus OnUpdate() override { return walker->Agent->ReachedEndOfPath() ? Success : Running; }

    Ref<NpcBehaviorTree> walker;
};

class WalkToWaypoint : public AmbientWalk {
    void OnStart() override { GetComponent<NPC_Walk>()->NextWaypoint(); }
};

class WalkToObjective : public AmbientWalk {
    void OnStart() override { walker->Agent->SetDestination(walker->objective_obj->Position()); }
};

/// Also counts the errand, and tires the walker after the last.
class WalkToGoal : public AmbientWalk {
    void OnStart() override {
        walker->Agent->SetDestination(walker->goal_obj->Position());
        walker->exhausted = ++walker->curr_objective_action_count >= walker->objective_action_count;
    }
};

/// Does nothing unless the walker is tired.
class RestIfExhausted : public AmbientWalk {
    void OnStart() override {
        resting = false;
        if (walker->exhausted)
            walker->Agent->SetDestination(walker->rest_obj->Position());
    }

    TaskStatus OnUpdate() override {
        if (!walker->exhausted)
            return Success;
        if (!resting && walker->Agent->ReachedEndOfPath()) {
            resting = true;
            walker->curr_objective_action_count = 0;
            walker->StartResting();
        }
        return Running;
    }

    bool resting = false;
};

/// Now and then says a line of one mood.
class Remark : public ActionTask {
public:
    enum class Mood { Positive, Negative, Neutral, Imprecation };

    std::shared_ptr<NpcWordiingList> wording;
    Mood mood = Mood::Neutral;
    /// In per cent.
    int chance = 100;
    FIELDS(wording, mood, chance)

private:
    TaskStatus OnUpdate() override {
        const std::array lines{&wording->positiveWording, &wording->negativeWording, &wording->neutralWording,
                               &wording->imprecationWording};
        if (Random().Range(0, 100) < chance)
            GetComponent<NPC_IKManager>()->RandomDialog(*lines[int(mood)]);
        return Success;
    }
};

REGISTER_BEHAVIOUR_TASK(WalkToWaypoint);
REGISTER_BEHAVIOUR_TASK(WalkToObjective);
REGISTER_BEHAVIOUR_TASK(WalkToGoal);
REGISTER_BEHAVIOUR_TASK(RestIfExhausted);
REGISTER_BEHAVIOUR_TASK(Remark);

}  // namespace
