/*
 * Carries a coroutine from its start to its outcome. Begin ties the state to a scheduler and an
 * owner, the awaitables at the end hand the suspended state to that scheduler, and Resume runs it
 * on to its next wait. Succeed, Fail or Stop settles the status. The state is shared with handles
 * and waiters, so it can outlive the coroutine frame and still tell them the outcome.
 */
#include "engine/base/Task.h"

#include <deque>

#include "engine/base/Application.h"
#include "engine/base/Scheduler.h"

namespace engine {

TaskState::~TaskState() {
    LogFailure();
}

void TaskState::Begin(std::coroutine_handle<> coroutine, const Referent* owner, bool isRoutine) {
    frame = coroutine;
    routine = isRoutine;
    executing = true;
    scheduler = &App().GetScheduler();
    scheduler->Track(*this);
    if (!owner)
        return;
    // With an owner that is no longer alive the task starts out stopped. Its body still runs to
    // the first wait, because the promise never suspends at the start, and Suspend then deals with
    // it.
    if (!owner->GetLifetime().IsAlive()) {
        status = Status::Stopped;
        return;
    }
    // The owner holds weak pointers, and dropping the expired ones here keeps its list from
    // growing with every task it ever began.
    std::erase_if(owner->tasks, [](const auto& task) { return task.expired(); });
    owner->tasks.push_back(weak_from_this());
}

void TaskState::Suspend() {
    executing = false;
    // Stop leaves a frame alone while it executes, so a task that was stopped during its own run
    // is handed over here, at its next wait.
    if (status == Status::Stopped)
        scheduler->Bury(shared_from_this());
}

void TaskState::Resume() {
    // A queue and not recursion, so that a long chain of waiters does not grow the stack.
    std::deque<std::shared_ptr<TaskState>> ready{shared_from_this()};
    for (; !ready.empty(); ready.pop_front()) {
        TaskState& task = *ready.front();
        if (!task.IsPending())
            continue;
        task.executing = true;
        task.frame.resume();
        // The task has either ended or reached another wait. Waiters are taken out of the list
        // before they are queued, so each is resumed once for each time it was added.
        if (!task.IsPending())
            for (auto& waiter : std::exchange(task.waiters, {}))
                ready.push_back(std::move(waiter));
    }
}

void TaskState::WakeWaiters() {
    for (const auto& waiter : std::exchange(waiters, {}))
        waiter->Resume();
}

void TaskState::Stop() {
    if (!IsPending())
        return;
    // Letting go of the waiters or destroying the frame may drop the last other reference to this
    // state.
    const auto kept = shared_from_this();
    status = Status::Stopped;
    // Stopping happens in the middle of destruction, which is no place to run other tasks.
    for (auto& waiter : std::exchange(waiters, {}))
        App().GetScheduler().ResumeNextFrame(std::move(waiter));
    // A coroutine may be destroyed only while it is suspended.
    if (!executing)
        DestroyFrame();
}

void TaskState::Succeed() {
    // A task stopped during its own run can still reach its return, and then stays stopped.
    if (IsPending())
        status = Status::Done;
}

void TaskState::Fail(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TaskStopped&) {
        // The awaited task was stopped, so this one counts as stopped as well; with no error
        // stored, nothing is logged.
        status = IsPending() ? Status::Stopped : status;
    } catch (...) {
        if (status == Status::Done)
            return;
        status = Status::Failed;
        error = std::move(failure);
    }
    if (forgotten)
        LogFailure();
}

void TaskState::Forget() {
    forgotten = true;
    LogFailure();
}

void TaskState::ThrowUnlessDone() {
    failureSeen = true;
    if (status == Status::Failed)
        std::rethrow_exception(error);
    if (status == Status::Stopped)
        throw TaskStopped{};
    if (status == Status::Pending)
        throw std::logic_error("the task has not finished");
}

void TaskState::LogFailure() {
    // The flag is also set by ThrowUnlessDone, so a failure that was passed on to an awaiter is
    // not logged again, and no failure is logged twice.
    if (error && !std::exchange(failureSeen, true))
        Guarded("A task", [&] { std::rethrow_exception(error); });
}

void TaskState::DestroyFrame() {
    // The handle is cleared first because destroying the frame runs the promise's destructor,
    // which calls OnFrameDestroyed on this same state.
    if (frame)
        std::exchange(frame, {}).destroy();
}

void TaskState::OnFrameDestroyed() {
    frame = {};
    executing = false;
    if (scheduler)
        scheduler->Untrack(*this);
}

void NextFrame::await_suspend(Waiter waiter) const {
    App().GetScheduler().ResumeNextFrame(std::move(waiter.state));
}

void NextPhysicsStep::await_suspend(Waiter waiter) const {
    App().GetScheduler().ResumeAfterPhysicsStep(std::move(waiter.state));
}

void EndOfFrame::await_suspend(Waiter waiter) const {
    App().GetScheduler().ResumeAtEndOfFrame(std::move(waiter.state));
}

void Delay::await_suspend(Waiter waiter) const {
    App().GetScheduler().ResumeAfter(seconds, std::move(waiter.state));
}

void Until::await_suspend(Waiter waiter) {
    // This awaiter lives in the waiting frame, and the scheduler polls only while that is pending.
    App().GetScheduler().ResumeWhen(std::move(waiter.state), [this] {
        try {
            return condition();
        } catch (...) {
            failure = std::current_exception();
            return true;
        }
    });
}

void Until::await_resume() const {
    if (failure)
        std::rethrow_exception(failure);
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::vector<Task<bool>> valued;
    valued.reserve(tasks.size());
    // A void result cannot be collected in a vector, so each task is wrapped in one that yields
    // true. The inner task is passed as a parameter, which is copied into the wrapper's frame,
    // because the lambda itself is gone when the wrapper resumes.
    for (const Task<void>& task : tasks)
        valued.push_back([](Task<void> inner) -> Task<bool> {
            co_await inner;
            co_return true;
        }(task));
    co_await WhenAll(std::move(valued));
}

}  // namespace engine
