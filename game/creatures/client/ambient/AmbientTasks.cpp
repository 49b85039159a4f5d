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

/// Runs until the walker has come as near to its destination as it can: there, or held for a while where someone
/// who stands in a narrow way leaves no room to pass, so that she goes on with her round rather than wait at their
/// body until they move.
class AmbientWalk : public ActionTask {
protected:
    void OnAwake() override { walker = GetComponent<NpcBehaviorTree>(); }

    void OnStart() override {
        heldFor = 0;
        heldAt = walker->Agent->Position();
    }

    TaskStatus OnUpdate() override {
        NavAgent& agent = *walker->Agent;
        if (agent.ReachedEndOfPath())
            return Success;
        // A turn on the spot or a stumble stops her on purpose.
        if (agent.isStopped || Distance(Flattened(agent.Position()), Flattened(heldAt)) > Progress) {
            heldFor = 0;
            heldAt = agent.Position();
            return Running;
        }
        heldFor += Time().delta;
        return heldFor >= GivesUpAfter ? Success : Running;
    }

    Ref<NpcBehaviorTree> walker;

private:
    /// Closer than this to where she was held, she has not got on.
    static constexpr float Progress = 0.3f;
    static constexpr float GivesUpAfter = 2.5f;

    Vec3 heldAt{0};
    float heldFor = 0;
};

class WalkToWaypoint : public AmbientWalk {
    void OnStart() override {
        GetComponent<NPC_Walk>()->NextWaypoint();
        AmbientWalk::OnStart();
    }
};

class WalkToObjective : public AmbientWalk {
    void OnStart() override {
        walker->Agent->SetDestination(walker->objective_obj->Position());
        AmbientWalk::OnStart();
    }
};

/// Also counts the errand, and tires the walker after the last.
class WalkToGoal : public AmbientWalk {
    void OnStart() override {
        AmbientWalk::OnStart();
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
