/*
 * Setting a target, updating and disabling all run one routine, which fetches the agent when it
 * has none, records on it whether and what it follows, and passes on the target's position while
 * there is one to follow.
 */
#include "engine/navigation/DestinationFollower.h"

#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"

namespace engine {

REGISTER_COMPONENT(DestinationFollower);

void DestinationFollower::SetTarget(Ref<Object> value) {
    target = value;
    Follow();
}

void DestinationFollower::Update() {
    Follow();
}

void DestinationFollower::OnDisable() {
    Follow();
}

void DestinationFollower::Follow() {
    if (!agent)
        agent = GetComponent<NavAgent>();
    if (!agent)
        return;
    agent->following = target && IsActiveAndEnabled();
    agent->followed = agent->following ? target : Ref<Object>();
    if (agent->following)
        agent->SetDestination(target->Position());
}

}  // namespace engine
