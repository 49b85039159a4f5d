// The server handled roughly while bots play: each ordeal in turn, and after each a look at whether the backend
// stores every bag and purse as the server held it, and whether every bot can come back.

#include <csignal>

#include "bench/Benchmark.h"
#include "bench/world/Realm.h"
#include "engine/base/MainLoop.h"
#include "game/core/Engine.h"

namespace bench {
namespace {

constexpr int DefaultMonsters = 300;
constexpr double PlaySeconds = 10;
constexpr double SlowSeconds = 10;
/// A slow backend is stopped for this long in every tenth of a second more.
constexpr double SlowStallSeconds = 0.4;
constexpr double OutageSeconds = 10;
/// For the last requests and their writes, once the bots stand still.
constexpr double SettleSeconds = 3;
/// The close route waits a minute before it saves everyone.
constexpr double ClosePatience = 150;
/// For the saves of those who have left.
constexpr double SavePatience = 60;
constexpr std::size_t LinesShown = 5;

void Show(std::string_view drill, const std::vector<std::string>& lines) {
    for (std::size_t line = 0; line < std::min(lines.size(), LinesShown); ++line)
        fmt::print("{}: {}\n", drill, lines[line]);
    if (lines.size() > LinesShown)
        fmt::print("{}: and {} more\n", drill, lines.size() - LinesShown);
}

Task<void> Close(Application& app) {
    const HttpResponse reply = co_await AskServer("close", "{}");
    if (!reply.Succeeded())
        LogError("The close route failed: {}", reply.FailureText());
    app.RequestQuit();
}

class Drill {
public:
    explicit Drill(const Arguments& arguments)
        : bots{.count = Option(arguments, "--players", 100)},
          monsters(Option(arguments, "--monsters", DefaultMonsters)) {}

    void Run() {
        realm.StartWatchedServer(monsters);
        realm.StartBots(bots);
        Enter("start");
        Sleep(PlaySeconds);

        Note("clients");
        realm.StartBots(bots);
        Enter("clients");
        Sleep(PlaySeconds);
        Compare("clients");

        Note("backend");
        for (const double end = Now() + SlowSeconds; Now() < end;) {
            realm.PauseBackend(true);
            Sleep(SlowStallSeconds);
            realm.PauseBackend(false);
            Sleep(0.1);
        }
        realm.KillBackend();
        Sleep(OutageSeconds);
        realm.StartBackend();
        Sleep(PlaySeconds);
        Compare("backend");

        Shut("close", [this] {
            Process closing(realm.ServerFolder(), "close", [] {
                Application app(ProgramOptions(Side::Client, Devices::None));
                const Application::Scope scope(app);
                Close(app).Forget();
                RunMainLoop(app);
            });
            WaitFor(SavePatience, [&] { return !closing.IsRunning(); });
            return closing.ReportErrors() == 0;
        });
        Shut("sigterm", [this] { return kill(realm.ServerId(), SIGTERM) == 0; });
        Crash();

        const int errors = realm.Finish();
        figures.emplace_back("logged_errors", errors);
        Fault("bots", "moves_refused", realm.MovesRefused());
        figures.emplace_back("faults", faults);
        PrintFigures(figures);
    }

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void Note(std::string_view drill) {
        fmt::print("{}: begins\n", drill);
        std::fflush(stdout);
    }

    void Fault(std::string_view drill, std::string_view figure, int count) {
        figures.emplace_back(fmt::format("{}_{}", drill, figure), count);
        faults += count;
    }

    /// After the bots have (re)started: whether every one came in.
    void Enter(std::string_view drill) {
        const int missing = bots.count - realm.BotsEntered();
        if (missing > 0)
            fmt::print("{}: {} of {} bots did not come in\n", drill, missing, bots.count);
        Fault(drill, "not_entered", missing);
    }

    Ledger Halt() {
        realm.Board().holding = true;
        Sleep(SettleSeconds);
        return realm.AskServerLedger();
    }

    /// Stops the bots, lets the server save them, and compares what it held with what is stored. The bots come back.
    void Compare(std::string_view drill) {
        const Ledger held = Halt();
        realm.StopBots();
        std::vector<std::string> differences;
        WaitFor(SavePatience, [&] {
            differences = Differences(held, realm.StoredLedger());
            return differences.empty();
        });
        Show(drill, differences);
        Fault(drill, "differences", static_cast<int>(differences.size()));
        Resume(drill, false);
    }

    /// Ends the server by `how`, compares what it held at the last with what is stored, and starts it again.
    void Shut(std::string_view drill, const std::function<bool()>& how) {
        Note(drill);
        const Ledger held = Halt();
        const bool asked = how();
        const bool ended = realm.AwaitServerEnd(ClosePatience);
        if (!asked || !ended)
            fmt::print("{}: the server {}\n", drill, asked ? "did not end" : "was not asked to end");
        Fault(drill, "not_ended", !asked || !ended);
        const std::vector<std::string> differences = Differences(held, realm.StoredLedger());
        Show(drill, differences);
        Fault(drill, "differences", static_cast<int>(differences.size()));
        Resume(drill, true);
    }

    /// Kills the server under load. What is stored may lag behind, but may hold nothing twice.
    void Crash() {
        constexpr std::string_view drill = "crash";
        Note(drill);
        Ledger last = realm.AskServerLedger(), most = last;
        for (const double end = Now() + PlaySeconds; Now() < end;)
            KeepMost(most, last = realm.AskServerLedger());
        realm.KillServer();
        Sleep(SettleSeconds);
        const Ledger stored = realm.StoredLedger();
        const std::vector<std::string> excess = Excess(most, stored);
        Show(drill, excess);
        Fault(drill, "duplicates", static_cast<int>(excess.size()));
        // What the crash lost, as far as the last look before it saw.
        const std::vector<std::string> lost = Differences(last, stored);
        Show("crash, lost", lost);
        figures.emplace_back("crash_entries_lost", static_cast<double>(lost.size()));
        Resume(drill, true);
    }

    void Resume(std::string_view drill, bool serverToo) {
        if (serverToo)
            realm.StartWatchedServer(monsters);
        realm.Board().holding = false;
        realm.StartBots(bots);
        Enter(fmt::format("{}_back", drill));
        Sleep(PlaySeconds);
    }

    Realm realm;
    const BotOptions bots;
    const int monsters;
    Figures figures;
    int faults = 0;
};

void RunDrills(const Arguments& arguments) {
    Drill(arguments).Run();
}

REGISTER_BENCHMARK("drill",
                   "with bots at play, kills the clients, slows and then stops the backend, closes the server by its "
                   "route and by SIGTERM, and kills it; after each, compares the stored bags with the server's "
                   "[--players N] [--monsters N]",
                   RunDrills);

}  // namespace
}  // namespace bench
