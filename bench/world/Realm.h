#pragma once

#include <memory>
#include <optional>

#include "bench/world/Bot.h"
#include "bench/world/Process.h"
#include "bench/world/Scoreboard.h"

namespace bench {

/// The backend, a server and a crowd of bots, each a process of its own, in a temporary folder and on a loopback
/// address that nothing else uses. They are set up as `./play` sets them up.
class Realm {
public:
    /// Starts the backend.
    Realm();

    /// `tavrin-server` itself.
    void StartEmptyServer();
    /// The same server, but watched, with its world loaded and with that many monsters awake.
    void StartWatchedServer(int monsters);
    /// Returns once all play, or have had their time to.
    void StartBots(const BotOptions& options);
    /// Stops everything, and counts the errors that were logged.
    int Finish();

    const Scoreboard& Board() const { return *board; }
    pid_t ServerId() const;
    std::filesystem::path ClientFolder() const { return *folder / "client"; }

private:
    std::filesystem::path ServerFolder() const { return *folder / "server"; }

    std::shared_ptr<const std::filesystem::path> folder;
    std::shared_ptr<Scoreboard> board;
    std::optional<Process> backend;
    std::optional<Process> server;
    std::optional<Process> bots;
};

}  // namespace bench
