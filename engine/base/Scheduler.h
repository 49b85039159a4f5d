#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class TaskState;
struct Clock;

/// Keeps an application's suspended tasks and resumes them when their wait is over.
/// Game code reaches it only through the awaitables of `Task.h`.
class Scheduler {
public:
    using TaskPtr = std::shared_ptr<TaskState>;

    explicit Scheduler(const Clock& gameClock) : clock(gameClock) {}

    void ResumeNextFrame(TaskPtr task) { ResumeWhen(std::move(task), nullptr); }
    void ResumeWhen(TaskPtr task, std::function<bool()> condition);
    void ResumeAfter(float seconds, TaskPtr task);
    void ResumeAfterPhysicsStep(TaskPtr task) { afterStep.push_back(std::move(task)); }
    void ResumeAtEndOfFrame(TaskPtr task) { atEndOfFrame.push_back(std::move(task)); }

    void RunFrame();
    void RunPhysicsStep();
    void RunEndOfFrame();

    void Track(TaskState& task) { live.insert(&task); }
    void Untrack(TaskState& task) { live.erase(&task); }
    /// Takes a task that was stopped while it ran; its frame goes at the end of this game frame.
    void Bury(TaskPtr task) { buried.push_back(std::move(task)); }
    void DestroyBuried();
    void StopAll();

private:
    struct Sleeper {
        TaskPtr task;
        std::uint64_t frame = 0;
        std::function<bool()> condition;
    };

    const Clock& clock;
    std::vector<Sleeper> polled;
    std::multimap<double, Sleeper> timed;
    std::vector<TaskPtr> afterStep;
    std::vector<TaskPtr> atEndOfFrame;
    std::vector<TaskPtr> buried;
    std::unordered_set<TaskState*> live;
};

}  // namespace engine
