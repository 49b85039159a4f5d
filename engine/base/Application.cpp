/*
 * Runs one side of the program: it keeps the clock, the systems of each phase, the services made
 * on demand and the work posted from other threads. RunFrame advances the clock, empties the
 * mailbox and then goes through the phases, with the physics phases repeated for each step that is
 * due. While a frame, a service's construction or the teardown runs, a Scope makes this
 * application the thread's current one, which is how App() and Service() find it.
 */
#include "engine/base/Application.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>

#include "engine/base/Files.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Settings.h"
#include "engine/base/WorkerPool.h"

namespace engine {
namespace {

/// After a longer stall physics drops the rest, instead of stalling the next frame by catching up.
constexpr double LongestPhysicsCatchUp = 0.34;

// Each thread has its own, so a new thread starts with none.
thread_local Application* current = nullptr;

struct Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> work;

    // Empties the mailbox under the lock but leaves running the work to the caller, so that work
    // may itself post without a deadlock. What it posts waits for the next frame.
    std::vector<std::function<void()>> Take() {
        const std::scoped_lock lock(mutex);
        return std::exchange(work, {});
    }
};

}  // namespace

struct Application::Internals {
    struct MadeService {
        std::size_t index;
        void (*destroy)(void*);
    };

    explicit Internals(const Clock& clock) : scheduler(clock) {}

    // A deque, because Lifetimes point at its elements and growth at the end must not move them.
    std::deque<std::uint32_t> slots;
    std::vector<std::uint32_t*> freeSlots;
    Scheduler scheduler;
    struct System {
        std::function<void()> work;
        const char* name;
    };
    // Deques again: a system may add another to its own phase while it runs, and its function must
    // stay where it is.
    std::array<std::deque<System>, static_cast<std::size_t>(Phase::Count)> systems;
    std::vector<MadeService> madeServices;
    // Shared with every Poster, so that posting still has a place to write after the application
    // has gone.
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    double unsimulated = 0;
    std::unique_ptr<WorkerPool> workers;
};

Application::Scope::Scope(Application& application) : previous(std::exchange(current, &application)) {}

Application::Scope::Scope(std::nullptr_t) : previous(std::exchange(current, nullptr)) {}

Application::Scope::~Scope() {
    current = previous;
}

Application::Application(ApplicationOptions chosen)
    : options(std::move(chosen)), internals(std::make_unique<Internals>(clock)) {
    if (!options.settings)
        options.settings = std::make_shared<Settings>();
    if (options.contentRoots.empty())
        options.contentRoots = PackagedContentRoots();
    AddSystem(Phase::Routines, [this] { internals->scheduler.RunFrame(); }, "routines");
}

// Takes things down in the order of their dependence. Routines stop first, and again after the
// event and after the services, since handlers and destructors may start new ones. Posted work and
// systems are dropped unrun while the services that they may refer to still exist.
Application::~Application() {
    const Scope scope(*this);
    shuttingDown = true;
    internals->scheduler.StopAll();
    ShuttingDown.Raise();
    internals->scheduler.StopAll();
    internals->mailbox->Take();
    internals->systems = {};
    while (!internals->madeServices.empty()) {
        const auto [index, destroy] = internals->madeServices.back();
        // Taken off the list before it is destroyed, so the list stays right if the destructor
        // brings up another service; the loop then ends that one too.
        internals->madeServices.pop_back();
        destroy(services[index]);
        services[index] = nullptr;
    }
    internals->scheduler.StopAll();
}

Application* Application::Current() {
    return current;
}

Application& App() {
    if (!current)
        throw std::logic_error("no application is current on this thread");
    return *current;
}

std::chrono::system_clock::time_point Application::WallTime() const {
    using namespace std::chrono;
    if (!options.virtualDate)
        return system_clock::now();
    return *options.virtualDate + duration_cast<system_clock::duration>(duration<double>(clock.now));
}

Scheduler& Application::GetScheduler() {
    return internals->scheduler;
}

WorkerPool& Application::Workers() {
    if (!internals->workers)
        internals->workers = std::make_unique<WorkerPool>(options.settings->worker_threads);
    return *internals->workers;
}

std::size_t Application::NewServiceIndex() {
    // Counts for the whole process: a type has the same index in every application, and an
    // application's list has null gaps for types it never used.
    static std::atomic<std::size_t> count = 0;
    return count++;
}

void* Application::MakeService(std::size_t index, void* (*make)(), void (*destroy)(void*)) {
    const Scope scope(*this);
    // The constructor may ask for other services. Those are then listed before this one and
    // outlive it, and they may have grown the list, which is why it is resized only afterwards.
    void* service = make();
    services.resize(std::max(services.size(), index + 1));
    services[index] = service;
    internals->madeServices.push_back({index, destroy});
    return service;
}

Lifetime Application::BeginLifetime() {
    if (internals->freeSlots.empty())
        return {&internals->slots.emplace_back(0), 0};
    const std::uint32_t* slot = internals->freeSlots.back();
    internals->freeSlots.pop_back();
    return {slot, *slot};
}

// Raising the count outdates every copy of the Lifetime: one that began as 0 no longer matches the
// slot's 1. Only then may the slot be reused, and its next user begins with 1.
void Application::EndLifetime(Lifetime lifetime) {
    auto* slot = const_cast<std::uint32_t*>(lifetime.slot);
    ++*slot;
    internals->freeSlots.push_back(slot);
}

void Application::AddSystem(Phase phase, std::function<void()> system, const char* name) {
    internals->systems[static_cast<std::size_t>(phase)].push_back({std::move(system), name});
}

void Application::RunPhase(Phase phase) {
    clock.phase = phase;
    // By index, because a system may bring up a service that adds another.
    const auto& systems = internals->systems[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < systems.size(); ++i) {
        Guarded("A frame's work", systems[i].work);
        if (systemProbe)
            systemProbe(systems[i].name);
    }
}

void Application::RunPhysicsSteps() {
    // Systems inside a step read the step's length as delta; the frame's own length is put back
    // below.
    const float frameLength = std::exchange(clock.delta, Clock::PhysicsStep);
    double& unsimulated = internals->unsimulated;
    // Time short of a whole step is carried over. From 0, a frame of 0.05 s runs two steps and
    // leaves 0.01, a stepFraction of 0.5. A frame of 1 s is cut to 0.34, which is 17 steps.
    unsimulated = std::min(unsimulated + frameLength, LongestPhysicsCatchUp);
    for (; unsimulated >= Clock::PhysicsStep; unsimulated -= Clock::PhysicsStep) {
        RunPhase(Phase::PhysicsUpdate);
        RunPhase(Phase::Simulate);
        internals->scheduler.RunPhysicsStep();
    }
    clock.delta = frameLength;
    clock.stepFraction = static_cast<float>(unsimulated / Clock::PhysicsStep);
}

void Application::RunFrame(float seconds) {
    const Scope scope(*this);
    clock.delta = seconds;
    clock.now += seconds;
    ++clock.frame;

    for (const auto& work : internals->mailbox->Take())
        Guarded("Posted work", work);
    RunPhase(Phase::Input);
    RunPhase(Phase::Receive);
    RunPhysicsSteps();
    // Relies on the order of the enum: a phase declared between Update and Present runs here by
    // itself.
    for (int phase = static_cast<int>(Phase::Update); phase <= static_cast<int>(Phase::Present); ++phase)
        RunPhase(static_cast<Phase>(phase));
    internals->scheduler.RunEndOfFrame();
    RunPhase(Phase::Cleanup);
}

Application::Poster Application::GetPoster() const {
    // Captures the mailbox and not the application, so the Poster may outlive it; work queued
    // after that never runs.
    return [mailbox = internals->mailbox](std::function<void()> work) {
        const std::scoped_lock lock(mailbox->mutex);
        mailbox->work.push_back(std::move(work));
    };
}

void Application::RequestQuit() {
    const Scope scope(*this);
    if (!std::exchange(quitRequested, true))
        QuitRequested.Raise();
    else
        QuitRequestedAgain.Raise();
}

}  // namespace engine
