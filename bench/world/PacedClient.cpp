/*
 * Runs the game client inside the benchmark's process, one frame for each `Step`, on a fixed
 * schedule of due times.
 */
#include "bench/world/PacedClient.h"

#include <cstdlib>
#include <thread>

#include "bench/world/Process.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Settings.h"
#include "engine/render/Graphics.h"
#include "game/core/Engine.h"
#include "game/core/Program.h"

namespace bench {
namespace {

ApplicationOptions ClientOptions(int& errors) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ApplicationOptions options = ProgramOptions(Side::Client, Devices::Offscreen);
    // The sink keeps a reference to `errors`, so that member must stay declared before `app`.
    options.logSink = [&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error && ++errors <= ErrorsShown)
            fmt::print("client: {}\n", line);
    };
    return options;
}

}  // namespace

PacedClient::PacedClient() : app(ClientOptions(errors)) {
    const auto [width, height] = app.GetSettings().window_size;
    Service<Graphics>().OpenWindow("Tavrin", width, height);
    StartGame();
}

void PacedClient::Step() {
    // The next due time counts from the last one, not from now, so after a late frame the
    // following ones run without sleeping until they have caught up.
    std::this_thread::sleep_until(due += std::chrono::nanoseconds(std::chrono::seconds(1)) / FrameRate);
    app.RunFrame(1.0f / FrameRate);
}

}  // namespace bench
