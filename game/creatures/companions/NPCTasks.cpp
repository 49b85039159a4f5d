// The leaves of the behaviour trees of companions and of the server's town walkers.

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTask.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/behaviour/SkillChoice.h"
#include "game/creatures/companions/NPC_AttackRange.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/creatures/townsfolk/TownNPC.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/InteractObject.h"

namespace {

using enum TaskStatus;

// The common ground of the leaves, over either kind of task. Both components are looked up, and
// the one that the object lacks stays null: the companion's tasks use `npc_Base`, the town
// walker's use `townNPC`.
template <class Base>
class NPCTask : public Base {
protected:
    void OnAwake() override {
        npc_Base = this->template GetComponent<Tavrin::NPC::NPC_Base>();
        townNPC = this->template GetComponent<TownNPC>();
    }

    // Reach means being listed by the companion's trigger, not a measured distance. No target
    // counts as out of reach.
    bool InReach(Ref<Component> target) const {
        return target && npc_Base->AttackRange->CanAttack(target->GetObject());
    }

    /// Faces the target and starts the attack's animation.
    void Strike(const Object& target) const {
        // A target less than ten degrees off is left as it is; for one that is 40 degrees off, the
        // companion snaps round in a single step.
        if (!npc_Base->CheckLookAtTarget(target))
            this->GetObject().SetRotation(LookRotation(Flattened(target.Position() - npc_Base->Position())));
        // Tasks wait on this flag, and `FinishAction` clears it. If the animation never got that
        // far, they would keep running until a `ResetState`.
        npc_Base->InAction = true;
        npc_Base->AnimSetTrigger(AnimationHash::Attack);
    }

    // Going back to Idle along with the failure makes a later state check for Combat or Attack
    // fail too.
    TaskStatus StandDown() const {
        npc_Base->State = NPCState::Idle;
        return Failure;
    }

    Ref<Tavrin::NPC::NPC_Base> npc_Base;
    Ref<TownNPC> townNPC;
};

using NPCAction = NPCTask<ActionTask>;
using NPCConditional = NPCTask<ConditionalTask>;

/// Runs at the target monster until it is in reach.
class FightMonster : public NPCAction {
    void OnStart() override {
        npc_Base->Anim->SetBool(AnimationHash::InBattle, true);
        // While a blow is still playing, the speed stays as it was, so that the companion does not
        // run off in the middle of it.
        if (!npc_Base->InAction)
            npc_Base->Agent->maxSpeed = npc_Base->baseData->run_speed;
        if (const auto monster = npc_Base->GetMonster())
            npc_Base->DestSetter->SetTarget(monster->GetObject());
    }

    TaskStatus OnUpdate() override {
        // Asked for before the state is tested, because `GetMonster` may itself set a passive
        // companion to Idle when its target is slain.
        const auto monster = npc_Base->GetMonster();
        if (!monster || npc_Base->FollowPlayer || npc_Base->State != NPCState::Combat)
            return StandDown();
        if (!InReach(monster))
            return Running;
        // Stops the run within reach. The next start of this task or of `FollowPlayer` sets a
        // speed again.
        npc_Base->Agent->maxSpeed = 0;
        npc_Base->State = NPCState::Attack;
        return Success;
    }
};

/// Walks up to the player, or jumps there from far away. It fails once the player has left the game.
class FollowPlayer : public NPCAction {
    static constexpr float JumpDistance = 30;

    void OnStart() override {
        npc_Base->Agent->maxSpeed = npc_Base->baseData->walk_speed;
        npc_Base->DestSetter->SetTarget(npc_Base->Player ? &npc_Base->Player->GetObject() : nullptr);
        npc_Base->Anim->SetBool(AnimationHash::InBattle, false);
    }

    TaskStatus OnUpdate() override {
        if (!npc_Base->Player)
            return Failure;
        // At 31 units away it does not walk: `ResetState` drops any fight and puts it down just
        // behind the player.
        if (Distance(npc_Base->Player->Position(), npc_Base->Position()) > JumpDistance) {
            npc_Base->ResetState();
            return Success;
        }
        if (npc_Base->Agent->RemainingDistance() >= npc_Base->Agent->stopDistance)
            return Running;
        // Having arrived, a companion that is not passive looks for a fight. `GetMonster` may pick
        // a new target here; a passive one does not even ask.
        if (!npc_Base->Passive && npc_Base->GetMonster())
            npc_Base->State = NPCState::Combat;
        return Success;
    }
};

/// Walks to the next gatherable and strikes it once.
class GatherMats : public NPCAction {
    void OnStart() override {
        // The last strike switched the agent off, and it must be on to take a destination.
        npc_Base->Agent->SetEnabled(true);
        if (const auto target = npc_Base->GetMats())
            npc_Base->Agent->SetDestination(target->Position());
    }

    TaskStatus OnUpdate() override {
        const auto target = npc_Base->GetMats();
        if (!target || npc_Base->FollowPlayer)
            return Failure;
        // Waits for an earlier action to end, so that one strike does not start on top of another.
        if (npc_Base->InAction)
            return Running;
        if (!InReach(target)) {
            npc_Base->Agent->SetDestination(target->Position());
            return Running;
        }
        // The agent is off during the blow, and `FinishAction` switches it on again.
        npc_Base->Agent->SetEnabled(false);
        Strike(target->GetObject());
        return Success;
    }
};

// Strikes the target monster if it is in reach, then waits for the blow to end. It succeeds if a
// monster is still in reach afterwards, which leaves the state as it was; otherwise it stands down
// to Idle. With nothing in reach at the start there is no blow, and the first update decides at
// once.
class NPCAttack : public NPCAction {
    void OnStart() override {
        if (const auto monster = npc_Base->GetMonster(); InReach(monster))
            Strike(monster->GetObject());
    }

    TaskStatus OnUpdate() override {
        if (npc_Base->InAction)
            return Running;
        return InReach(npc_Base->GetMonster()) ? Success : StandDown();
    }
};

/// Perhaps starts a skill's animation, and then waits for its end; fails if it starts none.
class NPCUseSkill : public NPCAction, public SkillChoice {
public:
    using SkillChoice::Fields;

private:
    void OnStart() override {
        used = false;
        if (npc_Base->skillList.empty())
            return;
        // Fits the configured range to the skills that exist: with a single skill, a range of 0 to
        // 5 becomes 0 to 0. The empty list was ruled out above, so the last index is at least 0.
        MinSkillIndex = std::max(MinSkillIndex, 0);
        MaxSkillIndex = std::min(MaxSkillIndex, int(npc_Base->skillList.size()) - 1);
        const auto index = TakeSkill(npc_Base->skillList);
        // No skill was chosen, so `used` stays false and the update reports failure.
        if (!index)
            return;
        used = npc_Base->InAction = true;
        npc_Base->Agent->SetEnabled(false);
        npc_Base->Agent->SetDestination(npc_Base->Position());
        // Shifted by one because 0 stands for no skill, the value that `FinishAction` puts back.
        // The skill at index 0 is thus played as 1.
        npc_Base->Anim->SetInteger(AnimationHash::Skill, *index + 1);
    }

    TaskStatus OnUpdate() override {
        if (!used)
            return Failure;
        // Waits for the moving flag to drop as well as for the action to end.
        if (npc_Base->InAction || npc_Base->Anim->GetBool(AnimationHash::Moving))
            return Running;
        npc_Base->Agent->SetEnabled(true);
        return Success;
    }

    bool used = false;
};

// Lets the tree branch on the companion's state, which it reads without changing it.
class NPCState_Check : public NPCConditional {
public:
    NPCState _state = NPCState::Idle;
    FIELDS(_state)

private:
    TaskStatus OnUpdate() override { return SucceedIf(npc_Base->State == _state); }
};

/// One leg of a town walker's round. It ends on arrival, or after half a minute.
class PatrolTown : public NPCAction {
    void OnStart() override {
        townNPC->GetNextPoint();
        _limit = 30;
    }

    TaskStatus OnUpdate() override {
        _limit -= Time().delta;
        // Running out of time also counts as success, so a walker that is stuck goes on with its
        // round as if it had arrived.
        return _limit <= 0 || townNPC->Agent->RemainsWithin(townNPC->Agent->stopDistance) ? Success : Running;
    }

    float _limit = 0;
};

REGISTER_BEHAVIOUR_TASK(FightMonster);
REGISTER_BEHAVIOUR_TASK(FollowPlayer);
REGISTER_BEHAVIOUR_TASK(GatherMats);
REGISTER_BEHAVIOUR_TASK(NPCAttack);
REGISTER_BEHAVIOUR_TASK(NPCUseSkill);
REGISTER_BEHAVIOUR_TASK(NPCState_Check);
REGISTER_BEHAVIOUR_TASK(PatrolTown);

}  // namespace
