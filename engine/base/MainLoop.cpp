/*
 * Drives an application from a program's main function: options, the timed frame loop and the exit
 * code. Signals only set a flag, which the loop turns into a quit request between frames.
 */
#include "engine/base/MainLoop.h"

#include <atomic>
#include <csignal>
#include <thread>

#include "engine/base/Settings.h"

namespace engine {
namespace {

/// A stall longer than this counts as this long, so that nothing leaps.
constexpr float LongestFrame = 0.34f;

// Atomic, because a handler may interrupt the loop anywhere.
std::atomic<bool> signalled = false;

}  // namespace

void RunMainLoop(Application& application) {
    using namespace std::chrono;
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { signalled = true; });
    // Writing to a closed connection then returns an error instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    auto last = steady_clock::now();
    auto due = last;
    while (!application.ShouldQuit()) {
        // The frame below still runs after the request; the loop ends at its next test.
        if (signalled.exchange(false))
            application.RequestQuit();
        const auto now = steady_clock::now();
        application.RunFrame(std::min(duration<float>(now - std::exchange(last, now)).count(), LongestFrame));
        if (application.targetFrameRate > 0) {
            // At 50 frames per second, a frame of 5 ms sleeps 15. After one of 30 ms the schedule
            // restarts from now, so no burst of frames catches up.
            due = std::max(due + nanoseconds(1s) / application.targetFrameRate, steady_clock::now());
            std::this_thread::sleep_until(due);
        }
    }
}

ApplicationOptions ProgramOptions(Side side, Devices devices, int argc, char** argv) {
    ApplicationOptions options;
    options.side = side;
    options.devices = devices;
    options.settings = std::make_shared<Settings>(Settings::Load("settings.yaml"));
    if (argc > 0)
        options.arguments.assign(argv + 1, argv + argc);
    return options;
}

int RunProgram(const std::function<void()>& body) {
    try {
        body();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        LogError("{}", error.what());
        return EXIT_FAILURE;
    }
}

}  // namespace engine
