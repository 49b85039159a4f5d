#pragma once

#include "engine/content/Blueprint.h"
#include "engine/scene/Component.h"

/// Lets behaviour trees name a task class and set its `FIELDS`. Write it once, in the class's source file.
#define REGISTER_BEHAVIOUR_TASK(Type)                                         \
    [[maybe_unused]] static const bool ENGINE_JOIN(registered, __COUNTER__) = \
        ::engine::Blueprint<::engine::BehaviourTask>::Register<Type>(#Type)

namespace engine {

enum class TaskStatus { Failure, Success, Running };

/// A leaf of a behaviour tree. Every object that runs the tree has instances of its own.
/// Derive from `ActionTask` or `ConditionalTask`.
class BehaviourTask {
public:
    virtual ~BehaviourTask() = default;

    /// Once, before the tree's first tick on this object.
    virtual void OnAwake() {}
    /// Each time the task becomes active, just before its first update.
    virtual void OnStart() {}
    /// Each tick while it is active. A task that throws is logged and has failed.
    virtual TaskStatus OnUpdate() = 0;
    /// The tree was disabled, or enabled again, while this task was running.
    virtual void OnPause(bool /*paused*/) {}

    Object& GetObject() const { return *object; }
    template <class T>
    Ref<T> GetComponent() const {
        return object->GetComponent<T>();
    }

    FIELDS()

private:
    friend class BehaviourNode;

    Ref<Object> object;
};

/// A task that does something, possibly over many ticks.
class ActionTask : public BehaviourTask {};

/// A task that only asks a question, so that it may be asked again at any time.
class ConditionalTask : public BehaviourTask {
protected:
    static TaskStatus SucceedIf(bool holds) { return holds ? TaskStatus::Success : TaskStatus::Failure; }
};

}  // namespace engine
