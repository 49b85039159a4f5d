// The leaves of the monsters' behaviour trees.

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTask.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/behaviour/Monster_Attack_Radius.h"
#include "game/creatures/behaviour/Monster_Sight.h"
#include "game/creatures/behaviour/SkillChoice.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/client/movement/Test_Mount.h"

namespace {

using enum TaskStatus;

// `Base` is the engine's action or conditional task, so both kinds share one look-up of the
// monster and the same movement helpers.
template <class Base>
class MonsterTask : public Base {
protected:
    void OnAwake() override { monster_Base = this->template GetComponent<Monster_Base>(); }

    // Stops the monster by speed and destination, and leaves `isStopped` alone. A task that walks
    // afterwards has to set a speed again, as `Move` does.
    void StandStill() const {
        monster_Base->Agent().maxSpeed = 0;
        monster_Base->Agent().SetDestination(monster_Base->Position());
    }

    /// Lets the agent go, after `followed` or else wherever it is sent.
    void Move(float speed, Ref<Object> followed = {}) const {
        // `Chasing` leaves the agent stopped when it gets into range, so each new movement has to
        // release it first.
        monster_Base->Agent().isStopped = false;
        monster_Base->Agent().maxSpeed = speed;
        // An empty `followed` clears the target of an earlier chase, which would otherwise compete
        // with the point that `GoNear` sets.
        monster_Base->Destsetter().SetTarget(followed);
    }

    void GoNear(Vec3 point) const {
        monster_Base->Agent().SetDestination(Service<Navigation>().NearestWalkable(point).value_or(point));
    }

    // Reports success, so by the status alone the tree cannot tell a chase given up from one that
    // reached its target.
    TaskStatus GiveUp() const {
        monster_Base->Rest();
        return Success;
    }

    // Measured from the monster's home, not from where the chase began; standing exactly at the
    // leash's length already counts as beyond.
    bool IsBeyondLeash() const {
        return Distance(monster_Base->Position(), monster_Base->origin_pos) >= monster_Base->Leash();
    }

    Ref<Monster_Base> monster_Base;
};

using MonsterAction = MonsterTask<ActionTask>;
using MonsterConditional = MonsterTask<ConditionalTask>;

/// One basic attack. It fails if the target is out of range when the clip has ended it.
class Attack : public MonsterAction {
    void OnStart() override {
        StandStill();
        // Raised before the trigger is set, since `OnUpdate` takes a lowered flag to mean that the
        // attack is over.
        monster_Base->Attacking = true;
        monster_Base->AnimSetTrigger(AnimationHash::Attack);
    }

    TaskStatus OnUpdate() override {
        if (monster_Base->Attacking)
            return Running;
        if (monster_Base->AttackRadius().CanAttack())
            return Success;
        // The target has left the range, so the state is changed as well as the task failed.
        monster_Base->SetState(Monster_State::Chasing);
        return Failure;
    }
};

/// The pause between attacks. Time for which the tree is paused does not count.
class AttackDelay : public MonsterAction {
    void OnStart() override {
        startTime = Time().now;
        waitDuration = monster_Base->TimeBetweenAttack();
    }

    TaskStatus OnUpdate() override { return startTime + waitDuration < Time().now ? Success : Running; }

    // Shifts the start by the length of the pause. With a start at 10, a wait of 2 and a pause
    // from 11 to 14, the start becomes 13 and the wait ends just after 15 instead of 12.
    void OnPause(bool paused) override {
        if (paused)
            pauseTime = Time().now;
        else
            startTime += Time().now - pauseTime;
    }

    float waitDuration = 0;
    double startTime = 0, pauseTime = 0;
};

/// Runs at the target until it is in range. Without a target, out of time or past the leash, the monster gives up.
class Chasing : public MonsterAction {
public:
    // In seconds. Left at 0, it makes the monster give up at the first update, so the tree has to
    // set it.
    float chase_time_limit = 0;
    FIELDS(chase_time_limit)

private:
    void OnStart() override {
        Move(monster_Base->Run_Speed(), monster_Base->target_GO);
        _limit = chase_time_limit;
    }

    TaskStatus OnUpdate() override {
        _limit -= Time().delta;
        // Comes before the test of range: when time runs out, the monster gives up even with the
        // target within reach.
        if (!monster_Base->target_GO || _limit <= 0)
            return GiveUp();
        NavAgent& agent = monster_Base->Agent();
        // Tested before the leash, so a monster past its leash still attacks a target that is in
        // range.
        if (agent.IsEnabled() && monster_Base->AttackRadius().CanAttack()) {
            agent.isStopped = true;
            return Success;
        }
        return IsBeyondLeash() ? GiveUp() : Running;
    }

    float _limit = 0;
};

/// Runs from the target until it is far away or time is up, and then gives up like a chaser.
class Flee : public MonsterAction {
public:
    float safeDistance = 20;
    float timeLimit = 8;
    FIELDS(safeDistance, timeLimit)

private:
    static constexpr float Stride = 8;

    void OnStart() override {
        Move(monster_Base->Run_Speed());
        endTime = Time().now + timeLimit;
        // Makes the first update choose a point at once.
        turnTime = 0;
    }

    TaskStatus OnUpdate() override {
        if (!monster_Base->target_GO || Time().now > endTime || IsBeyondLeash())
            return GiveUp();
        // Height is left out, so a target on a ledge straight above counts as near.
        const Vec3 away = Flattened(monster_Base->Position() - monster_Base->target_GO->Position());
        if (Length(away) > safeDistance)
            return GiveUp();
        // The direction is taken anew every half second, because the target moves; in between, the
        // monster keeps to its last point.
        if (Time().now >= turnTime) {
            GoNear(monster_Base->Position() + Normalized(away) * Stride);
            turnTime = Time().now + 0.5;
        }
        return Running;
    }

    double endTime = 0, turnTime = 0;
};

/// Stands still for as long as its branch runs.
class Hold : public MonsterAction {
    void OnStart() override { StandStill(); }
    TaskStatus OnUpdate() override { return Running; }
};

// Tests health rather than acting on it: it succeeds at zero or below and fails otherwise, without
// ever running on.
class Dead : public MonsterAction {
    TaskStatus OnUpdate() override {
        return monster_Base->HPHolder()->HPCheck(0, Operation::LessOrEqual) ? Success : Failure;
    }
};

/// Walks to a point nearby, or home if that point is too far from it.
class Roaming : public MonsterAction {
    static constexpr float TimeLimit = 5;

    void OnStart() override {
        Move(monster_Base->Walk_Speed());
        startTimer = Time().now;
        const float radius = monster_Base->roam_radius;
        const Vec3 point = monster_Base->Position() + Flattened(Random().InsideUnitSphere()) * radius;
        // With a radius of 6, a monster 4 from home may draw a point 5 further out; that lies 9
        // from home, so it walks home instead.
        GoNear(Distance(point, monster_Base->origin_pos) > radius ? monster_Base->origin_pos : point);
    }

    TaskStatus OnUpdate() override {
        // Ends a walk whose point cannot be reached. Such a walk neither clears the exhaustion nor
        // starts the scanning, which both need an arrival.
        if (Time().now - startTimer > TimeLimit)
            return Success;
        // A disabled agent cannot arrive, so the task then waits for the time limit.
        if (!monster_Base->Agent().IsEnabled() || !monster_Base->Agent().ReachedEndOfPath())
            return Running;
        // One that rested at home arrives at once, and stays spent until its health has come back, which ends it.
        if (monster_Base->HPHolder()->HPCheck(99, Operation::GreaterOrEqual))
            monster_Base->is_exhausted = false;
        monster_Base->Sight().StartScanning();
        return Success;
    }

    double startTimer = 0;
};

/// Perhaps starts a skill's animation, and then waits for its end.
class UseSkill : public MonsterAction, public SkillChoice {
public:
    // Decides the status when no skill was started: failure lets the tree try something else,
    // success lets it carry on.
    bool ReturnFailIfNotUse = false;
    FIELDS_WITH_BASE(SkillChoice, ReturnFailIfNotUse)

private:
    void OnStart() override {
        used = false;
        const int last = int(monster_Base->skillList.size()) - 1;
        // An empty list would give the clamps below an upper bound under the lower one. A
        // parameter other than 0 means that an earlier skill is still set in the animator.
        if (last < 0 || monster_Base->Anim().GetInteger(AnimationHash::Skill) != 0)
            return;
        MinSkillIndex = std::clamp(MinSkillIndex, 0, last);
        // Clamped from the new minimum, so the range is never reversed: with three skills, 1 to 5
        // becomes 1 to 2, and 2 to 0 becomes 2 to 2.
        MaxSkillIndex = std::clamp(MaxSkillIndex, MinSkillIndex, last);
        const auto index = TakeSkill(monster_Base->skillList);
        if (!index)
            return;
        used = monster_Base->UsingSkill = true;
        StandStill();
        if (const Ref<Object> target = monster_Base->target_GO) {
            // Flattened, so that a target higher up or lower down does not tilt the monster.
            const Quat facing = LookRotation(Flattened(target->Position() - monster_Base->Position()));
            GetObject().SetRotation(Slerp(GetObject().Rotation(), facing, Time().delta * 10));
            monster_Base->StepOutOfPlayers();
        }
        // Shifted by one because 0 stands for no skill: the first skill in the list writes 1.
        monster_Base->Anim().SetInteger(AnimationHash::Skill, *index + 1);
    }

    TaskStatus OnUpdate() override {
        if (!used)
            return ReturnFailIfNotUse ? Failure : Success;
        // Waits for the movement flag as well, so the task does not end while the animator still
        // shows the monster moving.
        return monster_Base->UsingSkill || monster_Base->Anim().GetBool(AnimationHash::Moving) ? Running : Success;
    }

    bool used = false;
};

/// Sends a mount after whoever rode it last.
class MountFollow : public ActionTask {
    void OnAwake() override { mountUnit = GetComponent<Test_Mount>(); }
    // Set again at each start, so a tree that repeats this leaf sends the mount on about twice a
    // second and not at every update.
    void OnStart() override { _delay = 0.5f; }

    TaskStatus OnUpdate() override {
        if (_delay > 0) {
            _delay -= Time().delta;
            return Running;
        }
        const Ref<NavAgent> agent = mountUnit->Agent;
        // A mount that nobody has ridden has nothing to follow, and that counts as done, not as a
        // failure.
        if (!agent || !mountUnit->OwnerGo)
            return Success;
        if (agent->IsEnabled()) {
            agent->isStopped = false;
            agent->SetDestination(mountUnit->OwnerGo->Position());
        }
        if (agent->ReachedDestination())
            agent->isStopped = true;
        return Success;
    }

    Ref<Test_Mount> mountUnit;
    float _delay = 0;
};

class CC_Check : public MonsterConditional {
    TaskStatus OnUpdate() override { return SucceedIf(monster_Base->IsCCed()); }
};

class HP_Check : public MonsterConditional {
public:
    // A percentage of full health. With both defaults the check asks for health below 0 percent,
    // so the tree should set them together.
    float valuePCT = 0;
    Operation operation = Operation::Lessthan;
    FIELDS(valuePCT, operation)

private:
    TaskStatus OnUpdate() override { return SucceedIf(monster_Base->HPHolder()->HPCheck(valuePCT, operation)); }
};

/// Holds where the process is not the server.
class Server_Check : public MonsterConditional {
    TaskStatus OnUpdate() override { return SucceedIf(!App().IsServer()); }
};

class State_Check : public MonsterConditional {
public:
    Monster_State _state = Monster_State::Idle;
    FIELDS(_state)

private:
    TaskStatus OnUpdate() override { return SucceedIf(monster_Base->state == _state); }
};

// The classes are local to this file, so trees reach them through these registrations; a new leaf
// needs its own line here.
REGISTER_BEHAVIOUR_TASK(Attack);
REGISTER_BEHAVIOUR_TASK(AttackDelay);
REGISTER_BEHAVIOUR_TASK(Chasing);
REGISTER_BEHAVIOUR_TASK(Flee);
REGISTER_BEHAVIOUR_TASK(Hold);
REGISTER_BEHAVIOUR_TASK(Dead);
REGISTER_BEHAVIOUR_TASK(Roaming);
REGISTER_BEHAVIOUR_TASK(UseSkill);
REGISTER_BEHAVIOUR_TASK(MountFollow);
REGISTER_BEHAVIOUR_TASK(CC_Check);
REGISTER_BEHAVIOUR_TASK(HP_Check);
REGISTER_BEHAVIOUR_TASK(Server_Check);
REGISTER_BEHAVIOUR_TASK(State_Check);

}  // namespace
