#pragma once

#include <list>
#include <memory>
#include <optional>

#include "bench/world/Bot.h"
#include "bench/world/Ledger.h"
#include "bench/world/Process.h"
#include "bench/world/Scoreboard.h"

namespace bench {

/// The backend, a server and a crowd of bots, each a process of its own (the bots a few, when they are many), in a
/// temporary folder and on a loopback address that nothing else uses. They are set up as `./play` sets them up, and
/// the server's memory lies in large pages, as `tavrin-server` has it, while the bots and the backend keep to small
/// ones: what they share of the machine stays as it was, and a run tells the server's own frame.
class Realm {
public:
    /// Starts the backend.
    Realm();

    /// `tavrin-server` itself.
    void StartEmptyServer();
    /// The same server, but watched, with its world loaded and with that many monsters awake.
    void StartWatchedServer(int monsters);
    /// Returns once all play, or have had their time to. Bots that play already are killed first.
    void StartBots(const BotOptions& options);
    /// Asks the bots to quit, as a player closes the game.
    void StopBots();
    /// Gives the number of bots that entered since the last start.
    int BotsEntered() const { return board->botsPlaying - botsBefore; }

    /// As if the machine had lost its power.
    void KillServer();
    /// Gives false if the server is still running after that long.
    bool AwaitServerEnd(double seconds);
    void StartBackend();
    void KillBackend();
    /// A stopped backend answers nothing, and then all at once.
    void PauseBackend(bool paused);

    /// What the server holds now.
    Ledger AskServerLedger();
    /// What the backend has stored.
    Ledger StoredLedger() const;

    /// Stops everything, and counts the errors that were logged, also by the processes that were replaced.
    int Finish();
    /// How often the servers put a bot back for a move beyond the game's paces, up to the last that was stopped.
    int MovesRefused() const { return movesRefused; }

    Scoreboard& Board() const { return *board; }
    pid_t ServerId() const;
    std::filesystem::path ClientFolder() const { return *folder / "client"; }
    /// The server's `worker_threads`, for a server started after.
    void SetServerThreads(int threads) const;
    std::filesystem::path ServerFolder() const { return *folder / "server"; }

private:
    /// Counts the errors of one that has ended or is to end.
    void Retire(std::optional<Process>& process, int signal);
    void RetireBots(int signal);

    /// Before anything else is made: the benchmark starts again to give its server large pages.
    struct InLargePages {
        InLargePages();
    } inLargePages;
    std::shared_ptr<const std::filesystem::path> folder;
    std::shared_ptr<Scoreboard> board;
    std::optional<Process> backend;
    std::optional<Process> server;
    std::list<std::optional<Process>> bots;
    int botsBefore = 0;
    int retiredErrors = 0;
    int movesRefused = 0;
};

}  // namespace bench
