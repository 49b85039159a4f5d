/*
 * Builds a small game world out of processes and takes it down again. The constructor makes the
 * settings in a temporary folder and starts the backend; a server comes next, and only then bots,
 * since waiting for them also looks at the server. Children that are forked without becoming
 * another program share the scoreboard with this process, which reads their progress there.
 * Whatever is replaced or stopped goes through `Retire`, which gathers the errors that `Finish`
 * hands out.
 */
#include "bench/world/Realm.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "bench/world/WatchedServer.h"
#include "engine/base/Files.h"
#include "engine/base/LargePages.h"
#include "engine/base/Settings.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

/// How the server's log ends once it has its master data.
constexpr const char* LastStartUpLine = " quests.";
/// For a process to answer.
constexpr double Patience = 60;
/// So many bots keep one core busy; more in one process would leave them late with their moves and answers.
constexpr int BotsPerProcess = 500;

std::shared_ptr<const fs::path> MakeTemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "tavrin-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    // The folder goes with its last owner, logs and database included. `Realm` declares it before
    // its processes, so they are destroyed first and no longer write there.
    return {new fs::path(pattern), [](const fs::path* made) {
                std::error_code ignored;
                fs::remove_all(*made, ignored);
                delete made;
            }};
}

std::shared_ptr<Scoreboard> MakeSharedScoreboard() {
    // Shared, so that a forked child writes to the same memory and not to a copy. It must be
    // mapped before the fork, and a child that calls `execl` loses it.
    void* memory = mmap(nullptr, sizeof(Scoreboard), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return {new (memory) Scoreboard, [](Scoreboard* made) { munmap(made, sizeof *made); }};
}

}  // namespace

Realm::InLargePages::InLargePages() {
    engine::StartInLargePages();
}

Realm::Realm() : folder(MakeTemporaryFolder()), board(MakeSharedScoreboard()) {
    const std::string script = engine::ExecutableFolder() / "../setup/local-settings";
    const std::string address = fmt::format("127.{}.{}.3", 1 + getpid() / 256 % 250, getpid() % 256);
    for (const char* name : {"server", "client"}) {
        Process setUp(*folder, "set-up", [&] {
            execl(script.c_str(), script.c_str(), ".", name, address.c_str(), nullptr);
            throw std::runtime_error("cannot run " + script);
        });
        // The wait must come first, since it stores the status that `ReportErrors` counts.
        if (!WaitFor(30, [&] { return !setUp.IsRunning(); }) || setUp.ReportErrors() > 0)
            throw std::runtime_error("cannot make the settings");
    }
    // Every bot signs in and connects from the same address, far more often than any player does. The set-up
    // ends the file with the backend's settings, so the first two lines join them; the last stands on its own.
    const fs::path settings = ServerFolder() / "settings.yaml";
    const std::optional<std::string> made = engine::ReadFile(settings);
    if (!made)
        throw std::runtime_error("cannot read the settings");
    engine::WriteFileAtomically(settings,
                                *made + "  sign_ins_per_minute: 0\n  guests_per_hour: 0\nplayers_per_address: 4095\n");
    StartBackend();
}

void Realm::SetServerThreads(int threads) const {
    const fs::path settings = ServerFolder() / "settings.yaml";
    const std::optional<std::string> made = engine::ReadFile(settings);
    if (!made)
        throw std::runtime_error("cannot read the settings");
    engine::WriteFileAtomically(settings, *made + fmt::format("worker_threads: {}\n", threads));
}

void Realm::StartBackend() {
    Retire(backend, SIGKILL);
    backend
        .emplace(ServerFolder(), "backend",
                 [] {
                     // Has to come first, as `BecomeProgram` does not return.
                     engine::KeepSmallPages();
                     BecomeProgram("backend");
                 })
        .AwaitLog("https://");
}

void Realm::KillBackend() {
    Retire(backend, SIGKILL);
}

void Realm::PauseBackend(bool paused) {
    if (!backend)
        throw std::logic_error("no backend has been started");
    // A stopped process still counts as running. SIGTERM would stay pending until it continues, so
    // stopping a paused backend takes the whole patience of `Stop` before SIGKILL ends it.
    kill(backend->Id(), paused ? SIGSTOP : SIGCONT);
}

void Realm::StartEmptyServer() {
    Retire(server, SIGKILL);
    server.emplace(ServerFolder(), "server").AwaitLog(LastStartUpLine);
}

void Realm::StartWatchedServer(int monsters) {
    Retire(server, SIGKILL);
    // The child stays this program, and so can reach the board.
    server.emplace(ServerFolder(), "server", [&] { RunWatchedServer(*board, monsters); }).AwaitLog(WorldAwakeLine);
}

void Realm::StartBots(const BotOptions& options) {
    RetireBots(SIGKILL);
    // Read after the old bots have ended, so that none of them counts as newly entered.
    botsBefore = board->botsPlaying;
    // Rounds up: 1200 bots make (1200 + 499) / 500 = 3 processes. A count of 0 still makes one.
    const int shares = std::max(1, (options.count + BotsPerProcess - 1) / BotsPerProcess);
    for (int share = 0; share < shares; ++share) {
        const std::string name = shares == 1 ? "bots" : fmt::format("bots-{}", share + 1);
        bots.emplace_back().emplace(ServerFolder(), name, [&] {
            engine::KeepSmallPages();
            RunBots(*board, options, share, shares);
        });
    }
    const auto anyEnded = [&] {
        return std::ranges::any_of(bots, [](std::optional<Process>& process) { return !process->IsRunning(); });
    };
    // 500 bots have 30 + 75 = 105 s. Running out of time is no error here; callers learn from
    // `BotsEntered` how many made it.
    WaitFor(30 + options.count * 0.15,
            [&] { return BotsEntered() == options.count || anyEnded() || !server->IsRunning(); });
}

void Realm::StopBots() {
    RetireBots(SIGTERM);
}

void Realm::RetireBots(int signal) {
    // All get the signal before the first is waited for, so that they shut down side by side.
    for (std::optional<Process>& process : bots)
        if (process && process->IsRunning())
            kill(process->Id(), signal);
    for (std::optional<Process>& process : bots)
        Retire(process, signal);
    bots.clear();
}

void Realm::KillServer() {
    kill(ServerId(), SIGKILL);
    // The ended process stays in `server`, and its log and status are counted when it is retired.
    AwaitServerEnd(Patience);
}

bool Realm::AwaitServerEnd(double seconds) {
    return WaitFor(seconds, [&] { return !server->IsRunning(); });
}

Ledger Realm::AskServerLedger() {
    // The number tells a new ledger from an older one: the third request waits until three are
    // written. This takes a watched server, since one started by `execl` has no board.
    const int asked = ++board->ledgersAsked;
    if (!WaitFor(Patience, [&] { return board->ledgersWritten >= asked || !server->IsRunning(); }) ||
        board->ledgersWritten < asked)
        throw std::runtime_error("the server wrote no ledger");
    return ReadLedger(ServerFolder() / LedgerFile);
}

Ledger Realm::StoredLedger() const {
    const std::filesystem::path database =
        engine::Settings::Load(ServerFolder() / "settings.yaml").local_backend.database;
    // A relative path is meant from the server's folder, where the backend runs.
    return bench::StoredLedger(database.is_absolute() ? database : ServerFolder() / database);
}

void Realm::Retire(std::optional<Process>& process, int signal) {
    if (!process)
        return;
    if (process->IsRunning())
        kill(process->Id(), signal);
    // Also waits for the end, so that the log and the status are complete when they are counted.
    process->Stop();
    retiredErrors += process->ReportErrors();
    // Must happen before a successor starts, which removes the log of the same name.
    if (&process == &server)
        movesRefused += process->CountLines("[Movement] Refused");
    process.reset();
}

pid_t Realm::ServerId() const {
    if (!server)
        throw std::logic_error("no server has been started");
    return server->Id();
}

int Realm::Finish() {
    // Bots go before the server and the server before the backend, so each ends while the one it
    // depends on still runs.
    RetireBots(SIGTERM);
    for (std::optional<Process>* process : {&server, &backend})
        Retire(*process, SIGTERM);
    // Starts the count again, so a second call does not report the same errors twice.
    return std::exchange(retiredErrors, 0);
}

}  // namespace bench
