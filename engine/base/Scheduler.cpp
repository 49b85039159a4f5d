/*
 * Holds suspended tasks in separate queues for polled, timed, physics-step and end-of-frame waits.
 * Each pass takes its tasks out of the queue before resuming any, so a task that waits again is
 * left for a later pass.
 */
#include "engine/base/Scheduler.h"

#include "engine/base/Application.h"
#include "engine/base/Task.h"

namespace engine {
namespace {

/// Keeps a wait of whole frames from slipping a frame through the rounding of their lengths.
constexpr double Tolerance = 1e-5;

void ResumeAll(std::vector<Scheduler::TaskPtr>& tasks) {
    for (const auto& task : std::exchange(tasks, {}))
        task->Resume();
}

}  // namespace

void Scheduler::ResumeWhen(TaskPtr task, std::function<bool()> condition) {
    polled.push_back({std::move(task), clock.frame, std::move(condition)});
}

void Scheduler::ResumeAfter(float seconds, TaskPtr task) {
    // A negative or NaN wait counts as 0; a NaN key would break the map's order.
    timed.emplace(clock.now + (seconds > 0 ? seconds : 0), Sleeper{std::move(task), clock.frame, nullptr});
}

void Scheduler::RunFrame() {
    std::vector<Sleeper> due = std::exchange(polled, {});
    while (!timed.empty() && timed.begin()->first <= clock.now + Tolerance)
        due.push_back(std::move(timed.extract(timed.begin()).mapped()));

    for (Sleeper& sleeper : due) {
        if (!sleeper.task->IsPending())
            continue;
        // A sleeper queued in this very frame waits for the next, so even a wait of 0 seconds
        // crosses a frame.
        if (sleeper.frame != clock.frame && (!sleeper.condition || sleeper.condition()))
            sleeper.task->Resume();
        else
            polled.push_back(std::move(sleeper));
    }
}

void Scheduler::RunPhysicsStep() {
    ResumeAll(afterStep);
}

void Scheduler::RunEndOfFrame() {
    ResumeAll(atEndOfFrame);
    DestroyBuried();
}

void Scheduler::DestroyBuried() {
    for (const TaskPtr& task : std::exchange(buried, {}))
        task->DestroyFrame();
}

void Scheduler::StopAll() {
    while (!live.empty()) {
        // The shared pointer keeps the task alive through both calls; the first entry is fetched
        // anew, as stopping may change the set.
        const TaskPtr task = (*live.begin())->shared_from_this();
        task->Stop();
        task->DestroyFrame();
    }
    polled.clear();
    timed.clear();
    afterStep.clear();
    atEndOfFrame.clear();
    buried.clear();
}

}  // namespace engine
