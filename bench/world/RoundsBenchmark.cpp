// Memory over many rounds of the main menu, the lobby, the world and back, on the client and on the server.

#include <malloc.h>
#include <unistd.h>

#include "bench/Benchmark.h"
#include "bench/world/PacedClient.h"
#include "bench/world/Realm.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "tests/game/support/Enter.h"

namespace bench {
namespace {

constexpr int DefaultRounds = 50;
/// Rounds before the first reading, in which the caches fill.
constexpr int WarmUpRounds = 5;
/// For the server to hear of the last leave, and to save.
constexpr float SettleSeconds = 2;

struct Reading {
    /// What the client's allocations hold now.
    double clientHeap;
    double clientResident;
    double serverResident;
};

Reading Read(pid_t server) {
    return {static_cast<double>(mallinfo2().uordblks) / (1 << 20), ResidentMegabytes(getpid()),
            ResidentMegabytes(server)};
}

/// From the main menu into the world, back to the lobby, and out to the main menu, as a player does it with the
/// menus' buttons. The lobby's sign-out leaves the account signed in on the device.
void GoRound(Driver& driver) {
    Enter(driver, "Rounder");
    TavrinsSystem::Instance()->Scene->ClientLoadCharacterSelectScene();
    Await(driver, "the lobby", [&] { return !LocalPlayer() && driver.CanTap("Sign Out"); });
    driver.Tap("Sign Out");
    TapWhenReady(driver, "#ConfirmButton");
    Await(driver, "the main menu", [&] { return driver.Sees("Tap to start") && driver.CanTap("#screenButton"); });
    driver.Wait(SettleSeconds);
}

void MeasureRounds(const Arguments& arguments) {
    const int rounds = std::max(Option(arguments, "--rounds", DefaultRounds), WarmUpRounds + 1);
    Realm realm;
    realm.StartEmptyServer();
    std::filesystem::current_path(realm.ClientFolder());
    PacedClient client;
    std::vector<Reading> readings;
    for (int round = 1; round <= rounds; ++round) {
        GoRound(client.driver);
        if (round >= WarmUpRounds)
            readings.push_back(Read(realm.ServerId()));
        if (round % 10 == 0) {
            const Reading& now = readings.back();
            fmt::print("round {}: client heap {:.1f} MB, resident {:.1f} MB; server resident {:.1f} MB\n", round,
                       now.clientHeap, now.clientResident, now.serverResident);
            std::fflush(stdout);
        }
    }
    const Reading &first = readings.front(), &last = readings.back();
    const double measured = static_cast<double>(readings.size() - 1);
    PrintFigures({{"rounds", rounds},
                  {"client_heap_mb", last.clientHeap},
                  {"client_heap_kb_per_round", (last.clientHeap - first.clientHeap) * 1024 / measured},
                  {"client_rss_mb", last.clientResident},
                  {"client_rss_kb_per_round", (last.clientResident - first.clientResident) * 1024 / measured},
                  {"server_rss_mb", last.serverResident},
                  {"server_rss_kb_per_round", (last.serverResident - first.serverResident) * 1024 / measured},
                  {"errors", client.errors + realm.Finish()}});
}

REGISTER_BENCHMARK("rounds",
                   "memory over rounds of the main menu, the lobby, the world and back, on a client and the server "
                   "[--rounds N]",
                   MeasureRounds);

}  // namespace
}  // namespace bench
