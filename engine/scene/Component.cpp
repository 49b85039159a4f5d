#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/base/TypeName.h"
#include "engine/scene/World.h"

namespace engine {

struct Component::DelayedCall {
    std::string name;
    Task<void> task;
};

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool value) {
    enabled = value;
    if (object)
        RefreshLifeCycle();
}

void Component::RefreshLifeCycle() {
    if (!created && object->IsActive() && !IsBeingDestroyed()) {
        created = true;
        RunHook(&Component::OnCreate);
    }
    if (!object->IsActive())
        StopAllRoutines();

    const bool shouldRun = created && enabled && !ended && object->IsActive();
    if (shouldRun == running || (shouldRun && IsBeingDestroyed()))
        return;
    running = shouldRun;
    if (running)
        Service<World>().Enlist(*this);
    RunHook(running ? &Component::OnEnable : &Component::OnDisable);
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
    std::erase_if(delayedCalls, [](const DelayedCall& delayed) { return delayed.task.IsFinished(); });
    // Each round is a call of its own, so that inside a last call nothing is pending any more.
    auto round = [this, callName, interval, call = std::move(call), due = Time().now + firstAfter] {
        if (interval > 0)
            CallEvery(callName, std::max(static_cast<float>(due + interval - Time().now), 0.0f), interval, call);
        call();
    };
    const Task<void> wait = WaitToCall(firstAfter);
    delayedCalls.push_back({std::move(callName), wait});
    CallWhenDue(wait, std::move(round)).Forget();
}

Task<void> Component::WaitToCall(float seconds) {
    co_await Delay(seconds);
}

Task<void> Component::CallWhenDue(Task<void> wait, std::function<void()> call) {
    co_await wait;
    call();
}

bool Component::IsCallPending(std::string_view callName) const {
    return std::ranges::any_of(delayedCalls, [&](const DelayedCall& delayed) {
        return delayed.name == callName && !delayed.task.IsFinished();
    });
}

void Component::CancelCall(std::string_view callName) {
    for (const DelayedCall& delayed : delayedCalls)
        if (delayed.name == callName)
            delayed.task.Stop();
}

void Component::CancelAllCalls() {
    for (const DelayedCall& delayed : delayedCalls)
        delayed.task.Stop();
}

}  // namespace engine
