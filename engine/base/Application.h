#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

class Scheduler;
struct Settings;
class WorkerPool;

enum class Side { Client, Server };

/// What an application may draw on and sound through.
enum class Devices {
    None,       ///< Servers and most tests: everything simulates, nothing is presented.
    Offscreen,  ///< Draws on request, without a display.
    Real,
};

/// The stages of a frame, in order. `PhysicsUpdate` and `Simulate` run once for each physics step due.
enum class Phase {
    Input,
    Receive,
    PhysicsUpdate,
    Simulate,
    Update,
    Routines,
    Animate,
    LateUpdate,
    Camera,
    Arrange,  ///< Places the panels of the display that keep clear of what the camera now shows, before the labels over
              ///< the world are spaced against them.
    Layout,
    Overlay,  ///< Places on the screen what points at things in the world, where the camera and their labels now show
              ///< them.
    Send,
    Present,
    Cleanup,
    Count,
};

/// Game time. It advances only between frames.
struct Clock {
    static constexpr float PhysicsStep = 0.02f;

    double now = 0;          ///< Seconds since the start.
    float delta = 0;         ///< The length of this frame; inside a physics step, of that step.
    float stepFraction = 0;  ///< How far this frame lies between the last physics step and the next.
    std::uint64_t frame = 0;
    Phase phase = Phase::Input;  ///< The stage of the frame that is running.

    /// Tells one stage of one frame from every other.
    std::uint64_t Moment() const {
        return frame * static_cast<std::uint64_t>(Phase::Count) + static_cast<std::uint64_t>(phase);
    }
};

struct ApplicationOptions {
    Side side = Side::Client;
    Devices devices = Devices::None;
    /// Null stands for the defaults.
    std::shared_ptr<const Settings> settings;
    /// Folders searched for resources, the first hit winning. Empty: those beside the executable.
    std::vector<std::filesystem::path> contentRoots;
    /// The command line without the program's name.
    std::vector<std::string> arguments;
    std::optional<std::uint64_t> seed;
    /// When set, the calendar starts here and follows game time instead of the machine's clock.
    std::optional<std::chrono::system_clock::time_point> virtualDate;
    std::function<void(LogLevel, std::string_view)> logSink;
};

/// All the state of one running side. Several can live in one process and share nothing;
/// code finds its own through `App()`.
class Application {
public:
    /// Makes an application the current one of this thread for a while.
    class Scope {
    public:
        explicit Scope(Application& application);
        /// None at all, as on the engine's worker threads.
        explicit Scope(std::nullptr_t);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        Application* previous;
    };

    /// Queues work for the main thread. Safe on any thread, also after the application has gone.
    using Poster = std::function<void(std::function<void()>)>;

    explicit Application(ApplicationOptions options = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    static Application* Current();

    const ApplicationOptions& Options() const { return options; }
    const Settings& GetSettings() const { return *options.settings; }
    bool IsServer() const { return options.side == Side::Server; }
    const Clock& GetClock() const { return clock; }
    std::chrono::system_clock::time_point WallTime() const;
    Scheduler& GetScheduler();
    /// The engine's threads for loops over plain data, `worker_threads` of them with the caller; made on first use.
    WorkerPool& Workers();

    /// This application's one `T`, made on first use. Services end in reverse order, after all objects.
    template <class T>
    T& Get() {
        static const std::size_t index = NewServiceIndex();
        if (index < services.size() && services[index])
            return *static_cast<T*>(services[index]);
        return *static_cast<T*>(MakeService(
            index, [] { return static_cast<void*>(new T()); }, [](void* made) { delete static_cast<T*>(made); }));
    }

    /// Adds work to every frame; within a phase it runs in the order of adding. A name tells it apart to a probe.
    void AddSystem(Phase phase, std::function<void()> system, const char* name = nullptr);
    /// Called after each system of every frame, with its name (null for one unnamed), for benchmarks that time the
    /// frame's work system by system. None by default.
    std::function<void(const char* name)> systemProbe;
    void RunFrame(float seconds);

    Poster GetPoster() const;
    void Post(std::function<void()> work) const { GetPoster()(std::move(work)); }

    /// Raises `QuitRequested` the first time and `QuitRequestedAgain` each time after; the main loop ends as soon as
    /// nothing holds the quit.
    void RequestQuit();
    /// Puts off quitting for as long as the result is kept.
    [[nodiscard]] std::shared_ptr<void> HoldQuit() const { return quitHold; }
    bool ShouldQuit() const { return quitRequested && quitHold.use_count() == 1; }
    bool IsShuttingDown() const { return shuttingDown; }

    Event<> QuitRequested;
    /// Raised by each request to quit after the first, as by an operator's second stop signal.
    Event<> QuitRequestedAgain;
    /// Raised while every service still exists. The scenes are torn down here.
    Event<> ShuttingDown;
    /// Frames a second that the main loop aims at; 0 is as many as it can.
    int targetFrameRate = 60;

private:
    friend class Referent;
    struct Internals;

    static std::size_t NewServiceIndex();
    void* MakeService(std::size_t index, void* (*make)(), void (*destroy)(void*));
    Lifetime BeginLifetime();
    void EndLifetime(Lifetime lifetime);
    void RunPhase(Phase phase);
    void RunPhysicsSteps();

    ApplicationOptions options;
    Clock clock;
    std::unique_ptr<Internals> internals;
    std::vector<void*> services;
    std::shared_ptr<void> quitHold = std::make_shared<char>();
    bool quitRequested = false;
    bool shuttingDown = false;
};

/// The current application; throws if there is none.
Application& App();

/// The current application's one `T`. Engine services and class-wide fields are both kept this way.
template <class T>
T& Service() {
    return App().Get<T>();
}

inline const Clock& Time() {
    return App().GetClock();
}

}  // namespace engine
