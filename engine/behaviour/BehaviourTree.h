#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class BehaviourNode;
class BehaviourTreeAsset;

/// Runs a behaviour tree on its object, a tick every frame until the root ends. Disabling it, or its
/// object, pauses the running task; enabling it goes on from there, or starts a tree that had ended anew.
class BehaviourTree : public Component {
public:
    BehaviourTree();
    ~BehaviourTree() override;

    /// Another tree may be assigned at any time; it starts from its root on the next tick.
    std::shared_ptr<const BehaviourTreeAsset> asset;

    FIELDS(asset)

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void RefreshPause();

    std::shared_ptr<const BehaviourTreeAsset> loaded;
    std::unique_ptr<BehaviourNode> root;
    bool finished = false;
    bool ticking = false;
    bool paused = false;
};

}  // namespace engine
