/*
 * Ticks the nodes built from an asset once per update until the root ends, and passes enabling and
 * disabling on to them as pauses.
 */
#include "engine/behaviour/BehaviourTree.h"

#include "engine/behaviour/BehaviourNode.h"
#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(BehaviourTree);

BehaviourTree::BehaviourTree() = default;
BehaviourTree::~BehaviourTree() = default;

void BehaviourTree::OnEnable() {
    finished = false;
    RefreshPause();
}

void BehaviourTree::OnDisable() {
    RefreshPause();
}

// A task that disables its own tree hears of the pause after its update has returned.
void BehaviourTree::RefreshPause() {
    // When `paused` already matches the state nothing is sent, so the nodes hear of each change
    // once.
    if (ticking || paused == !IsActiveAndEnabled())
        return;
    paused = !paused;
    if (root)
        root->Pause(paused);
}

void BehaviourTree::Update() {
    if (loaded != asset) {
        // The old nodes refer into the old asset, so they are replaced before `loaded` lets go of
        // it.
        root = asset ? std::make_unique<BehaviourNode>(asset->root, *this) : nullptr;
        loaded = asset;
        finished = false;
        if (root)
            root->Awake();
    }
    if (!root || finished)
        return;
    ticking = true;
    finished = root->Tick() != TaskStatus::Running;
    ticking = false;
    RefreshPause();
}

}  // namespace engine
