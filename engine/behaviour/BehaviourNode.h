#pragma once

#include "engine/behaviour/BehaviourTreeAsset.h"

namespace engine {

class BehaviourTree;

/// A node of a tree as one object runs it: its own tasks, and how far it has got.
class BehaviourNode {
public:
    BehaviourNode(const BehaviourTreeAsset::Node& plan, BehaviourTree& tree);

    void Awake();
    TaskStatus Tick();
    void Pause(bool paused);

private:
    using Kind = BehaviourTreeAsset::Node::Kind;

    TaskStatus Run();
    TaskStatus RunTask(bool starting);
    /// Goes through the children for as long as they end with `proceedOn`.
    TaskStatus RunChildren(TaskStatus proceedOn);
    bool TestCondition();
    void YieldToEarlierBranch();
    void Abort();

    const BehaviourTreeAsset::Node& plan;
    BehaviourTree& tree;
    std::unique_ptr<BehaviourTask> task;
    std::vector<BehaviourNode> children;
    std::size_t current = 0;
    float waited = 0;
    bool running = false;
    bool held = false;  ///< What the condition said when it was last asked.
};

}  // namespace engine
