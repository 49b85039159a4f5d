/*
 * Walks by drawing a new random point whenever the agent has arrived, so Update drives everything
 * and Pause only holds the agent for a moment.
 */
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"
#include "game/creatures/AnimationHash.h"

/// A creature that is only scenery. It wanders round where it was put, and pauses when it has nowhere to go.
class Monster_MockUP : public Component {
public:
    float roaming_radius = 0;
    FIELDS(roaming_radius)

private:
    void OnCreate() override {
        Agent = GetComponent<NavAgent>();
        Anim = GetComponent<Animator>();
    }

    void OnStart() override {
        start_pos = Position();
        Agent->SetDestination(start_pos);
    }

    void Update() override {
        Anim->SetBool(AnimationHash::Moving, Agent->Speed() > 0.05f);
        if (!HasArrived())
            return;
        // The draw is round the present position, but the limit is round the start: with radius
        // 10, a point 13 from the start is replaced by the start.
        const Vec3 point = Position() + Random().InsideUnitSphere() * roaming_radius;
        Agent->SetDestination(Distance(point, start_pos) > roaming_radius ? start_pos : point);
        // A running pause has already set isStopped, so a second one cannot overlap it.
        if (HasArrived() && !Agent->isStopped)
            Pause().Forget();
    }

    bool HasArrived() const { return Agent->RemainsWithin(Agent->stopDistance); }

    Task<void> Pause() {
        Agent->isStopped = true;
        co_await Delay(1);
        Agent->isStopped = false;
    }

    Vec3 start_pos;
    Ref<NavAgent> Agent;
    Ref<Animator> Anim;
};

REGISTER_COMPONENT(Monster_MockUP);
