/*
 * Runs a behaviour tree for one object. A tick goes down from the root to the child at `current`,
 * and the status comes back up: Running keeps the place for the next tick, while any other result
 * resets it. Pause and Abort follow the same path down to the active node. The nodes refer to the
 * asset's plan without owning it, so the asset must outlive them.
 */
#include "engine/behaviour/BehaviourNode.h"

#include "engine/base/TypeName.h"
#include "engine/behaviour/BehaviourTree.h"

namespace engine {
namespace {

// An exception ends the task's call but not the tick, and the log names the task's class and its
// object.
void Attempt(const BehaviourTask& task, auto&& call) {
    try {
        call();
    } catch (...) {
        LogCurrentException(fmt::format("{} on \"{}\"", TypeName(typeid(task)), task.GetObject().Path()));
    }
}

}  // namespace

BehaviourNode::BehaviourNode(const BehaviourTreeAsset::Node& plan, BehaviourTree& tree) : plan(plan), tree(tree) {
    // A When or While node keeps its condition in `task` and what it guards in `children`.
    if (plan.task) {
        task = plan.task->Create();
        task->object = tree.GetObject();
    }
    for (const auto& child : plan.children)
        children.emplace_back(child, tree);
}

void BehaviourNode::Awake() {
    if (task)
        Attempt(*task, [&] { task->OnAwake(); });
    for (BehaviourNode& child : children)
        child.Awake();
}

TaskStatus BehaviourNode::Tick() {
    const TaskStatus status = Run();
    running = status == TaskStatus::Running;
    if (!running)
        current = 0;
    return status;
}

TaskStatus BehaviourNode::Run() {
    switch (plan.kind) {
    case Kind::Task:
        // Tick updates `running` only after Run, so here it still tells of the previous tick, and
        // OnStart is called only when the task was not already going.
        return RunTask(!running);
    case Kind::Sequence:
        return RunChildren(TaskStatus::Success);
    case Kind::Selector:
        YieldToEarlierBranch();
        return RunChildren(TaskStatus::Failure);
    case Kind::Repeater:
        // A round that ends, whether in success or failure, begins again on the next tick and not
        // in this one, so children that finish at once cannot loop for ever.
        if (RunChildren(TaskStatus::Success) != TaskStatus::Running)
            current = 0;
        return TaskStatus::Running;
    case Kind::Wait:
        // The first tick counts as zero: with 1 second to wait and frames of 0.5, the ticks see 0,
        // 0.5 and 1, and the third succeeds.
        waited = running ? waited + Time().delta : 0;
        return waited >= plan.seconds ? TaskStatus::Success : TaskStatus::Running;
    case Kind::When:
    case Kind::While:
        // When asks its condition only on entry, While on every tick, so a While whose condition
        // turns false aborts the child it was running.
        if ((running && plan.kind == Kind::When) || TestCondition())
            return RunChildren(TaskStatus::Success);
        Abort();
        return TaskStatus::Failure;
    }
    return TaskStatus::Failure;
}

TaskStatus BehaviourNode::RunTask(bool starting) {
    // Remains the result if the task throws.
    TaskStatus status = TaskStatus::Failure;
    Attempt(*task, [&] {
        if (starting)
            task->OnStart();
        status = task->OnUpdate();
    });
    return status;
}

TaskStatus BehaviourNode::RunChildren(TaskStatus proceedOn) {
    // Starts at `current`, so children that have finished are not run again. In a sequence whose
    // second child returns Running, the next tick begins with that second child. With no children
    // the result is `proceedOn`.
    for (; current < children.size(); ++current) {
        // The last task may have switched the tree off; it goes on from here when it is enabled again.
        if (!tree.IsActiveAndEnabled())
            return TaskStatus::Running;
        if (const TaskStatus status = children[current].Tick(); status != proceedOn)
            return status;
    }
    return proceedOn;
}

bool BehaviourNode::TestCondition() {
    // Each question is a fresh start, so OnStart runs before every test.
    return held = RunTask(true) == TaskStatus::Success;
}

// Only a condition that has just come true takes over. One that held all along belongs to a branch
// that had its turn and failed, and would otherwise restart the later branch on every tick.
void BehaviourNode::YieldToEarlierBranch() {
    for (std::size_t earlier = 0; earlier < current; ++earlier) {
        BehaviourNode& branch = children[earlier];
        if (branch.plan.kind != Kind::When && branch.plan.kind != Kind::While)
            continue;
        const bool heldBefore = branch.held;
        if (branch.TestCondition() && !heldBefore) {
            children[current].Abort();
            // Lowering `current` also ends the loop, so the earliest branch whose condition has
            // just come true wins.
            current = earlier;
        }
    }
}

void BehaviourNode::Abort() {
    // Each node on the active path forgets its place. The task itself is not told, but gets
    // OnStart again when it is next run.
    if (std::exchange(running, false) && current < children.size())
        children[current].Abort();
    current = 0;
}

void BehaviourNode::Pause(bool paused) {
    if (!running)
        return;
    if (plan.kind == Kind::Task)
        Attempt(*task, [&] { task->OnPause(paused); });
    else if (current < children.size())
        children[current].Pause(paused);
}

}  // namespace engine
