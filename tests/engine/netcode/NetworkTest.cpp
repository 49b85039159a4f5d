/*
 * Runs a server and its clients in one process and moves them forward together, one frame per
 * Step, over either an in-memory network or UDP. A client is added, connected and then brought
 * into a scene, in that order, and Join does all three. Anything that has to wait for an answer
 * steps frames through RunUntil, so tests advance by simulated frames rather than by sleeping.
 */
#include "tests/engine/netcode/NetworkTest.h"

#include <thread>

#include "engine/base/Settings.h"
#include "engine/content/Template.h"
#include "engine/netcode/transport/UdpTransport.h"
#include "tests/support/RealNetwork.h"

namespace probe {
namespace {

constexpr uint16_t port = 9998;

ApplicationOptions ListeningOn(const std::string& address, int workerThreads, ApplicationOptions options) {
    Settings settings = *options.settings;
    settings.listen_address = address;
    // Zero or less keeps the worker count already in the options.
    if (workerThreads > 0)
        settings.worker_threads = workerThreads;
    options.settings = std::make_shared<Settings>(settings);
    return options;
}

}  // namespace

NetworkTest::Host::Host(const TemporaryFolder& folder, Side side, const std::string& address, int workerThreads)
    : log(side == Side::Server ? "server" : "client"),
      app(ListeningOn(address, workerThreads, TestOptions(folder, log, side))) {}

NetworkTest::NetworkTest(Link link, int serverThreads)
    : link(link), address(LoopbackOfThisProcess()), host(folder, Side::Server, address, serverThreads) {
    if (link == Link::Memory)
        Service<NetworkManager>().makeTransport = [this] { return network.MakeTransport(); };
    else
        Service<NetworkManager>().makeTransport = [this] {
            std::unique_ptr<Transport> made = MakeUdpTransport();
            // The caller owns the transport; this borrowed pointer only lets AwaitHostTransport
            // ask whether it has settled.
            hostTransport = made.get();
            return made;
        };
    EXPECT_TRUE(server.Start(port));
    Step();
}

NetworkTest::Host& NetworkTest::AddClient() {
    Host& client = clients.emplace_back(folder, Side::Client, address);
    // Set before Connect, so a test can still put its own factory in place between the two calls.
    if (link == Link::Memory)
        client.app.Get<NetworkManager>().makeTransport = [this] { return network.MakeTransport(); };
    return client;
}

void NetworkTest::Connect(Host& client) {
    As(client, [&] { client.Client().Start(address, port); });
    RunUntil([&] { return client.Client().State() != ConnectionState::Starting; });
    // The server is searched by the id the client holds, so this has to follow the wait.
    client.connection = server.FindConnection(client.Client().LocalConnection().Id());
}

void NetworkTest::Enter(Host& client, const std::string& scene) {
    // The greeting follows the client's report that it has loaded the scene.
    bool arrived = false;
    auto& loaded = client.app.Get<NetworkManager>().SceneLoadEnded;
    // Both handlers capture locals by reference, so they are removed before returning. A failed
    // assertion in RunUntil leaves only RunUntil, and the removal still runs.
    const HandlerId greeter = loaded.Add([&](Scene&) { client.Client().Send(Greeting{}); });
    const HandlerId listener = server.On<Greeting>().Add([&](Connection, const Greeting&) { arrived = true; });
    server.LoadScene(scene, client.connection);
    RunUntil([&] { return arrived; });
    loaded.Remove(greeter);
    server.On<Greeting>().Remove(listener);
}

NetworkTest::Host& NetworkTest::Join(const std::string& scene) {
    Host& client = AddClient();
    Connect(client);
    if (!scene.empty())
        Enter(client, scene);
    return client;
}

Ref<Probe> NetworkTest::Spawn(const std::string& name, const Connection& owner, Vec3 position) {
    const Ref<Probe> probe = Instantiate<Probe>("Netcode/" + name, {.position = position});
    EXPECT_TRUE(server.Spawn(probe->GetObject(), owner));
    return probe;
}

void NetworkTest::Step() {
    network.Advance(FrameLength);
    AwaitHostTransport();
    host.app.RunFrame(FrameLength);
    AwaitHostTransport();
    for (Host& client : clients)
        client.app.RunFrame(FrameLength);
}

// Returns at once without a host transport, and gives up silently after two seconds. The server's
// state is tested before IsSettled, so a stopped server's pointer is not followed.
void NetworkTest::AwaitHostTransport() const {
    // The server sends and receives on a thread of its own, in real time, while this test keeps its own.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Once stopped, the server's transport lingers for a while, and then is gone.
    while (hostTransport && server.State() == ConnectionState::Started && !hostTransport->IsSettled() &&
           std::chrono::steady_clock::now() < patience)
        std::this_thread::yield();
}

void NetworkTest::RunFor(float seconds) {
    // Rounds to whole frames: at 1/30 s a frame, 0.5 s takes 15 steps.
    for (int frame = RoundToInt(seconds / FrameLength); frame > 0; --frame)
        Step();
}

void NetworkTest::RunUntil(const std::function<bool()>& condition) {
    // A condition that already holds costs no frame. It is evaluated again after the loop, so it
    // must bear repeated calls.
    for (int frame = 0; frame < 20'000 && !condition(); ++frame)
        Step();
    ASSERT_TRUE(condition());
}

}  // namespace probe
