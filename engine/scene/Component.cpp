/*
 * Drives a component through its life and runs its named delayed calls. Changes to the enabled
 * flag, the object's activity or the component's end meet in `RefreshLifeCycle`, which compares
 * the state wanted with `running` and calls the hooks for the difference. Hooks run through
 * `RunHook`, so one that throws is logged and the life cycle goes on. Each delayed call is a
 * coroutine that queues its own next wake-up, and `delayedCalls` keeps it for lookup and
 * cancelling by name.
 */
#include "engine/scene/Component.h"

#include <algorithm>
#include <optional>

#include "engine/base/Scheduler.h"
#include "engine/base/TypeName.h"
#include "engine/scene/World.h"

namespace engine {

/// A named call and its one task, which waits for each round in turn.
struct Component::DelayedCall {
    std::string name;
    std::optional<Task<void>> task;
    /// Cleared as the last round begins, so that inside it nothing is pending any more.
    bool waiting = true;
};

namespace {

/// Hands a running coroutine its own state without suspending it.
struct OwnState {
    bool await_ready() const { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> coroutine) {
        // The state is taken here because the promise can be reached only through the handle;
        // returning false resumes the coroutine at once.
        state = coroutine.promise().state;
        return false;
    }
    std::shared_ptr<TaskState> await_resume() { return std::move(state); }

    std::shared_ptr<TaskState> state;
};

/// Suspends a task whose wake-up is already queued.
struct Queued : Wait {
    void await_suspend(const Waiter&) const {}
};

}  // namespace

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool value) {
    enabled = value;
    // Without an object yet, only the flag is kept, for a later refresh to read.
    if (object)
        RefreshLifeCycle();
}

void Component::RefreshLifeCycle() {
    if (!created && object->IsActive() && !IsBeingDestroyed()) {
        // Set before the hook, so that a refresh set off from inside `OnCreate` does not run it
        // again.
        created = true;
        RunHook(&Component::OnCreate);
    }
    if (!object->IsActive())
        StopAllRoutines();

    // `running` changes before the hook for the same reason. A doomed component is not started any
    // more, but one already running stays so until `End` sets `ended`.
    const bool shouldRun = created && enabled && !ended && object->IsActive();
    if (shouldRun == running || (shouldRun && IsBeingDestroyed()))
        return;
    running = shouldRun;
    if (running)
        Service<World>().Enlist(*this);
    else
        Service<World>().NoteLeaving(*this);
    RunHook(running ? &Component::OnEnable : &Component::OnDisable);
}

void Component::StopCall(FrameCall call) {
    // The exchange lets a call be counted as leaving once at most, and only if it was listed.
    if (std::exchange(wantsCall[call], false) && listed[call])
        ++Service<World>().leaving[call];
}

void Component::RunHook(void (Component::*hook)()) {
    try {
        (this->*hook)();
    } catch (...) {
        LogCurrentException(fmt::format("{} on \"{}\"", TypeName(typeid(*this)), object->Path()));
    }
}

void Component::End() {
    if (std::exchange(ended, true))
        return;
    // Keeps the refresh below from creating a component that never was; one that runs gets
    // `OnDisable` there, ahead of `OnDestroy`.
    doomed = true;
    RefreshLifeCycle();
    if (created)
        RunHook(&Component::OnDestroy);
}

void Component::DestroyComponent() {
    if (!std::exchange(doomed, true))
        Service<World>().doomedComponents.emplace_back(this);
}

void Component::WatchTransform() {
    if (!std::exchange(watchesTransform, true))
        object->watchers.push_back(this);
}

bool Component::Perform(std::string_view, const OperationArgument*) {
    return false;
}

void Component::CallAfter(std::string callName, float seconds, std::function<void()> call) {
    CallEvery(std::move(callName), seconds, 0, std::move(call));
}

void Component::CallEvery(std::string callName, float firstAfter, float interval, std::function<void()> call) {
    // Finished calls are swept only here, so other readers of the list must expect some.
    std::erase_if(delayedCalls, [](const auto& delayed) { return delayed->task->IsFinished(); });
    auto delayed = std::make_shared<DelayedCall>(DelayedCall{.name = std::move(callName)});
    delayedCalls.push_back(delayed);
    const Task<void> task = RunDelayedCall(delayed, firstAfter, interval, std::move(call));
    delayed->task = task;
    task.Forget();
}

Task<void> Component::RunDelayedCall(std::shared_ptr<DelayedCall> delayed, float firstAfter, float interval,
                                     std::function<void()> call) {
    double due = Time().now + firstAfter;
    co_await Delay(firstAfter);
    const std::shared_ptr<TaskState> self = co_await OwnState{};
    for (;;) {
        if (interval > 0) {
            // Queued before this round runs: inside it the call is still pending, and a failure does not end it.
            const float next = std::max(static_cast<float>(due + interval - Time().now), 0.0f);
            // Lateness is taken off the next wait: with an interval of 0.5, a round due at 10.0
            // but run at 10.1 waits 0.4. Run at 10.7, it waits 0 and the beat starts anew from
            // there.
            due = Time().now + next;
            App().GetScheduler().ResumeAfter(next, self);
        } else
            delayed->waiting = false;
        try {
            call();
        } catch (const TaskStopped&) {
            // Silent, as it is for any task.
        } catch (...) {
            LogCurrentException("A task");
        }
        if (interval <= 0)
            co_return;
        co_await Queued{};
    }
}

bool Component::IsCallPending(std::string_view callName) const {
    return std::ranges::any_of(delayedCalls, [&](const auto& delayed) {
        return delayed->name == callName && delayed->waiting && !delayed->task->IsFinished();
    });
}

void Component::CancelCall(std::string_view callName) {
    // Walks a copy, so that the list may change while a task is stopped. Calls sharing the name
    // are all stopped.
    for (const auto& delayed : std::vector(delayedCalls))
        if (delayed->name == callName)
            delayed->task->Stop();
}

void Component::CancelAllCalls() {
    for (const auto& delayed : std::vector(delayedCalls))
        delayed->task->Stop();
}

}  // namespace engine
