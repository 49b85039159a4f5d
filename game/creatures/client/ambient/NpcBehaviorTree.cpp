/*
 * Passes the agent's speed to the animator each frame and times the rest. The behaviour tree is
 * switched on in `OnStart`, once `OnCreate` has stored the agent and the animator.
 */
#include "game/creatures/client/ambient/NpcBehaviorTree.h"

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"

REGISTER_ASSET(NpcWordiingList);
REGISTER_COMPONENT(NpcBehaviorTree);

void NpcBehaviorTree::OnCreate() {
    Agent = GetComponent<NavAgent>();
    Anim = GetComponent<Animator>();
}

void NpcBehaviorTree::OnStart() {
    GetComponent<BehaviourTree>()->SetEnabled(true);
}

void NpcBehaviorTree::Update() {
    Anim->SetBool("moving", Agent->Speed() > 0.5f);
}

Routine NpcBehaviorTree::StartResting() {
    Anim->SetBool("resting", true);
    co_await Delay(3);
    Anim->SetBool("resting", false);
    // The routine never sets this flag itself; it only ends the exhaustion.
    exhausted = false;
}
