// Hands each input to a running server as one packet from a client that owns a player. An honest client
// stands beside it and receives whatever the server passes on.

#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/content/Template.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/transport/MemoryNetwork.h"
#include "tests/engine/netcode/Probe.h"

using namespace probe;

namespace {

constexpr uint16_t port = 9998;

// Aborts on the first condition that fails, because the fuzzing engine takes a crash for a finding
// and keeps the input that led to it.
void Require(bool condition, std::string_view what) {
    if (condition)
        return;
    fmt::print(stderr, "failed: {}\n", what);
    std::abort();
}

ApplicationOptions Options(Side side) {
    return {.side = side,
            .contentRoots = {ExecutableFolder().parent_path() / "test-content"},
            .logSink = [](LogLevel level, std::string_view line) {
                // An error line in either application's log ends the run too, unless it contains
                // "boom".
                Require(level != LogLevel::Error || Contains(line, "boom"), line);
            }};
}

class Arena {
public:
    Arena() {
        // Set before either side starts, so that both meet on this one in-memory network.
        for (Application* app : {&host, &witness})
            app->Get<NetworkManager>().makeTransport = [this] { return network.MakeTransport(); };
        const Application::Scope scope(host);
        NetworkServer& server = Service<NetworkServer>();
        server.On<Greeting>().Add([&server](Connection, const Greeting& greeting) { server.SendToAll(greeting); });
        server.On<Shutdown>().Add(
            [](Connection, const Shutdown&) { Require(false, "only administrators may do that"); });
        server.Start(port);

        attacker->Connect("", port);
        attackerPeer = attacker->Receive().value().peer;
        {
            const Application::Scope client(witness);
            Service<NetworkClient>().Start("", port);
        }
        Step(3);
        // Attack takes players[0] for the raw peer's and players[1] for the witness's, so this
        // loop relies on the raw peer having connected first.
        for (const Connection& connection : server.Connections()) {
            server.LoadScene("Netcode/Hall", connection);
            players.push_back(Instantiate("Netcode/Walker"));
            server.Spawn(*players.back(), connection);
        }
        Service<NearCondition::Pen>().pal = server.FindConnection(1);
        Step(10);
        Require(witness.Get<NetworkManager>().SpawnedObjects().size() == 2, "the witness sees both players");
    }

    void Attack(std::span<const uint8_t> packet) {
        attacker->Send(attackerPeer, Channel::Reliable, packet);
        Step(1);

        const Vec3 position = players[0]->Position();
        // One test covers three numbers: an infinity or NaN in any component carries into the sum,
        // and opposite infinities add up to NaN.
        Require(std::isfinite(position.x + position.y + position.z), "the attacker's position is finite");
        Require(players[1]->Position() == Vec3(0), "the witness stays where it is");
        Require(witness.Get<NetworkClient>().State() == ConnectionState::Started, "the witness stays connected");
        Require(std::ranges::count(host.Get<Journal>().lines, "smitten") == 0, "only administrators smite");
        // Emptied so that a line caused by this input is not counted against the next one.
        for (Application* app : {&host, &witness})
            app->Get<Journal>().lines.clear();
    }

private:
    void Step(int frames) {
        for (; frames > 0; --frames) {
            host.RunFrame(0.1f);
            witness.RunFrame(0.1f);
            // Empties the raw peer's queue each frame, since nothing here needs what the server
            // sends it.
            while (attacker->Receive()) {
            }
        }
    }

    // Declared first, because the raw peer's transport below is made from it during construction;
    // it is also destroyed last.
    MemoryNetwork network;
    Application host{Options(Side::Server)};
    Application witness{Options(Side::Client)};
    std::unique_ptr<Transport> attacker = network.MakeTransport();
    PeerId attackerPeer = 0;
    std::vector<Ref<Object>> players;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for all later ones, so a failure can depend on the inputs
    // that came before it.
    static Arena arena;
    arena.Attack({data, size});
    return 0;
}
