#include "tests/engine/netcode/NetworkTest.h"

#include <unistd.h>

#include <thread>

#include "engine/base/Settings.h"
#include "engine/content/Template.h"

namespace probe {
namespace {

constexpr uint16_t port = 9998;

ApplicationOptions ListeningOn(const std::string& address, ApplicationOptions options) {
    Settings settings = *options.settings;
    settings.listen_address = address;
    options.settings = std::make_shared<Settings>(settings);
    return options;
}

std::string AddressOfThisProcess() {
    const int id = getpid();
    return fmt::format("127.{}.{}.{}", 128 + (id >> 16), id >> 8 & 255, id & 255);
}

}  // namespace

NetworkTest::Host::Host(const TemporaryFolder& folder, Side side, const std::string& address)
    : log(side == Side::Server ? "server" : "client"), app(ListeningOn(address, TestOptions(folder, log, side))) {}

NetworkTest::NetworkTest(Link link) : link(link), address(AddressOfThisProcess()), host(folder, Side::Server, address) {
    if (link == Link::Memory)
        Service<NetworkManager>().makeTransport = [this] { return network.MakeTransport(); };
    EXPECT_TRUE(server.Start(port));
    Step();
}

NetworkTest::Host& NetworkTest::AddClient() {
    Host& client = clients.emplace_back(folder, Side::Client, address);
    if (link == Link::Memory)
        client.app.Get<NetworkManager>().makeTransport = [this] { return network.MakeTransport(); };
    return client;
}

void NetworkTest::Connect(Host& client) {
    As(client, [&] { client.Client().Start(address, port); });
    RunUntil([&] { return client.Client().State() != ConnectionState::Starting; });
    client.connection = server.FindConnection(client.Client().LocalConnection().Id());
}

void NetworkTest::Enter(Host& client, const std::string& scene) {
    // The greeting follows the client's report that it has loaded the scene.
    bool arrived = false;
    auto& loaded = client.app.Get<NetworkManager>().SceneLoadEnded;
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
    host.app.RunFrame(FrameLength);
    for (Host& client : clients)
        client.app.RunFrame(FrameLength);
    // Real sockets need a little real time.
    if (link == Link::Udp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void NetworkTest::RunFor(float seconds) {
    for (int frame = RoundToInt(seconds / FrameLength); frame > 0; --frame)
        Step();
}

void NetworkTest::RunUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 20'000 && !condition(); ++frame)
        Step();
    ASSERT_TRUE(condition());
}

}  // namespace probe
