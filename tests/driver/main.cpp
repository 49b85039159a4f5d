// The whole client, off screen and in real time, steered by lines on standard input.

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "engine/base/MainLoop.h"
#include "engine/base/Settings.h"
#include "engine/render/Screen.h"
#include "game/core/Program.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"
#include "tests/driver/Driver.h"
#include "tests/game/support/Enter.h"

using namespace engine;

namespace {

/// Reads standard input without ever waiting for it, so that the game runs on between commands.
class Console {
public:
    /// The end of the input reads as "quit".
    std::optional<std::string> NextLine() {
        // A timeout of zero makes `poll` return at once, so a half-typed line stays in `pending`
        // and the caller gets nothing until its newline has come.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        while (pending.find('\n') == std::string::npos) {
            if (poll(&input, 1, 0) <= 0)
                return std::nullopt;
            char bytes[4096];
            const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
            // A count of zero or less ends the input. The leading newline completes a last line
            // that had none: with "where" pending, the next two calls return "where" and then
            // "quit".
            pending += count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : "\nquit\n";
        }
        std::string line = pending.substr(0, pending.find('\n'));
        // Must come before the carriage return is dropped, while the size still counts it; the
        // extra one is for the newline.
        pending.erase(0, line.size() + 1);
        if (line.ends_with('\r'))
            line.pop_back();
        return line;
    }

private:
    std::string pending;
};

/// Runs a frame a call, sixty a second.
std::function<void()> RealTimeFrames(Application& client) {
    using namespace std::chrono;
    // The closure carries its own `last`, so a copy would keep a separate clock. After a slow
    // frame the sleep returns at once, and the cap lets a stall of two seconds advance the game by
    // only 0.34 s.
    return [&client, last = steady_clock::now()]() mutable {
        std::this_thread::sleep_until(last + microseconds(16667));
        const auto now = steady_clock::now();
        client.RunFrame(std::min(duration<float>(now - std::exchange(last, now)).count(), 0.34f));
    };
}

void AddGameCommands(Driver& driver) {
    driver.commands["enter"] = [&driver](const std::string& name) {
        Enter(driver, name);
        return std::vector<std::string>{};
    };
    driver.commands["where"] = [&driver](const std::string&) {
        std::string place = driver.SceneName();
        if (const Ref<PlayerComponents> player = LocalPlayer())
            place +=
                fmt::format(" {:.2f} {:.2f} {:.2f}", player->Position().x, player->Position().y, player->Position().z);
        return std::vector{place};
    };
}

}  // namespace

int main(int argc, char** argv) {
    return RunProgram([&] {
        std::signal(SIGPIPE, SIG_IGN);
        Application client(ProgramOptions(Side::Client, Devices::Offscreen, argc, argv));
        const Application::Scope scope(client);
        const auto [width, height] = client.GetSettings().window_size;
        Service<Screen>().SetSize(width, height);
        StartGame();

        const std::function<void()> step = RealTimeFrames(client);
        // `std::ref` makes the driver and the loop below share one frame clock, so the frames that
        // a command runs are not counted again by the loop's next one.
        Driver driver(client, std::ref(step));
        AddGameCommands(driver);
        // At most one line is taken per turn of this loop, and a frame follows it unless the line
        // was "quit".
        for (Console console; !client.ShouldQuit(); step()) {
            const std::optional<std::string> line = console.NextLine();
            if (line && !line->empty())
                std::cout << driver.Execute(*line) << std::flush;
            if (line == "quit")
                break;
        }
    });
}
