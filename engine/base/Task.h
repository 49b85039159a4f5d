#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler;

/// Thrown into whoever awaits a task that was stopped. Left uncaught, it stops that task too, silently.
struct TaskStopped {};

/// What a coroutine, its handles and those who wait for it share.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
    enum class Status { Pending, Done, Failed, Stopped };

    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState();

    bool IsPending() const { return status == Status::Pending; }
    bool IsRoutine() const { return routine; }

    void Begin(std::coroutine_handle<> coroutine, const Referent* owner, bool isRoutine);
    void Suspend();
    /// Runs the task to its next wait and, should it end, those that waited for it.
    void Resume();
    void Stop();
    void Succeed();
    void Fail(std::exception_ptr failure);
    void OnFrameDestroyed();

    void AddWaiter(std::shared_ptr<TaskState> waiter) { waiters.push_back(std::move(waiter)); }
    void WakeWaiters();
    /// Nobody will ask for the outcome, so a failure is logged as soon as it is known.
    void Forget();
    void ThrowUnlessDone();

private:
    friend class Scheduler;

    void LogFailure();
    void DestroyFrame();

    Scheduler* scheduler = nullptr;
    std::coroutine_handle<> frame;
    std::exception_ptr error;
    std::vector<std::shared_ptr<TaskState>> waiters;
    Status status = Status::Pending;
    bool routine = false;
    bool executing = false;
    bool forgotten = false;
    bool failureSeen = false;
};

/// A suspended coroutine. An awaitable takes one in `await_suspend` and later resumes it;
/// that is harmless if the task has been stopped meanwhile.
struct Waiter {
    template <class Promise>
    Waiter(std::coroutine_handle<Promise> coroutine) : state(coroutine.promise().state) {
        state->Suspend();
    }
    void Resume() const { state->Resume(); }

    std::shared_ptr<TaskState> state;
};

namespace detail {

template <class T>
struct TaskResult : TaskState {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
};

/// The first argument that is a `Referent`; for a member function that is `*this`.
template <class... Args>
const Referent* OwnerAmong(const Args&... arguments) {
    const Referent* owner = nullptr;
    (
        [&] {
            if constexpr (std::is_convertible_v<const Args*, const Referent*>)
                owner = owner ? owner : &arguments;
        }(),
        ...);
    return owner;
}

template <class T>
struct PromiseBase {
    ~PromiseBase() { state->OnFrameDestroyed(); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->Fail(std::current_exception()); }

    std::shared_ptr<TaskResult<T>> state = std::make_shared<TaskResult<T>>();
};

template <class T>
struct PromiseOf : PromiseBase<T> {
    void return_value(T value) {
        this->state->value = std::move(value);
        this->state->Succeed();
    }
};

template <>
struct PromiseOf<void> : PromiseBase<void> {
    void return_void() { state->Succeed(); }
};

template <class Handle, class T, bool IsRoutine>
struct Promise : PromiseOf<T> {
    template <class... Args>
    explicit Promise(const Args&... arguments) : owner(OwnerAmong(arguments...)) {}

    Handle get_return_object() {
        this->state->Begin(std::coroutine_handle<Promise>::from_promise(*this), owner, IsRoutine);
        return Handle(this->state);
    }

    const Referent* owner;
};

}  // namespace detail

/// The result of a coroutine that starts at once and runs to its first wait. Await it, or `Forget` it.
///
/// A task is owned by the first `Referent` that it takes by reference, which for a member function is
/// `*this`, and is stopped when that is destroyed. One that must outlive a component is therefore a
/// static or free function. Take every other argument by value, and never capture in a coroutine lambda.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<Task, T, false>;

    explicit Task(std::shared_ptr<detail::TaskResult<T>> shared) : state(std::move(shared)) {}

    /// Lets the task run on unwatched; a failure is logged.
    void Forget() const { state->Forget(); }
    void Stop() const { state->Stop(); }
    bool IsFinished() const { return !state->IsPending(); }

    /// The value of a finished task; throws what it threw.
    T Result() const {
        state->ThrowUnlessDone();
        if constexpr (std::is_copy_constructible_v<T>)
            return *state->value;
        else if constexpr (!std::is_void_v<T>)
            return std::move(*state->value);
    }

    bool await_ready() const { return IsFinished(); }
    void await_suspend(const Waiter& waiter) const { state->AddWaiter(waiter.state); }
    T await_resume() const { return Result(); }

private:
    std::shared_ptr<detail::TaskResult<T>> state;
};

/// A coroutine that belongs to a component (found as for `Task`) and also ends when that component's
/// object is deactivated. Calling the function starts it; the result is a handle that may be dropped.
class Routine {
public:
    using promise_type = detail::Promise<Routine, void, true>;

    Routine() = default;
    explicit Routine(std::shared_ptr<TaskState> shared) : state(std::move(shared)) { state->Forget(); }

    bool IsRunning() const { return state && state->IsPending(); }
    void Stop() const {
        if (const auto kept = state)
            kept->Stop();
    }

    /// Awaiting a routine waits for its end, however that comes.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(const Waiter& waiter) const { state->AddWaiter(waiter.state); }
    void await_resume() const {}

private:
    std::shared_ptr<TaskState> state;
};

/// A task that is finished by hand. Copies share it; the first outcome holds, and resumes waiters inline.
template <class T = void>
class CompletionSource {
public:
    Task<T> GetTask() const { return Task<T>(state); }
    bool IsFinished() const { return !state->IsPending(); }

    template <class... Value>
    void Complete(Value&&... value) const {
        if (IsFinished())
            return;
        const auto kept = state;
        kept->value.emplace(std::forward<Value>(value)...);
        kept->Succeed();
        kept->WakeWaiters();
    }

    void Fail(std::exception_ptr error) const {
        const auto kept = state;
        kept->Fail(std::move(error));
        kept->WakeWaiters();
    }

private:
    std::shared_ptr<detail::TaskResult<T>> state = std::make_shared<detail::TaskResult<T>>();
};

/// The base of awaitables that always suspend and yield nothing.
struct Wait {
    bool await_ready() const { return false; }
    void await_resume() const {}
};

struct NextFrame : Wait {
    void await_suspend(Waiter waiter) const;
};

/// Resumes after the next physics step.
struct NextPhysicsStep : Wait {
    void await_suspend(Waiter waiter) const;
};

/// Resumes once this frame has been drawn.
struct EndOfFrame : Wait {
    void await_suspend(Waiter waiter) const;
};

/// Resumes in the first later frame in which that much game time has passed.
struct Delay : Wait {
    explicit Delay(float duration) : seconds(duration) {}
    void await_suspend(Waiter waiter) const;

    float seconds;
};

/// Tests the condition at once and then every frame, for as long as the waiting task lives.
struct Until {
    explicit Until(std::function<bool()> test) : condition(std::move(test)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Waiter waiter);
    void await_resume() const;

    std::function<bool()> condition;
    std::exception_ptr failure;
};

/// Waits for all of them, and only then throws the first failure.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    std::exception_ptr failure;
    for (const Task<T>& task : tasks) {
        try {
            results.push_back(co_await task);
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return results;
}

}  // namespace engine
