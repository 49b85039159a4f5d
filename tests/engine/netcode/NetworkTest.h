#pragma once

#include <deque>

#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/transport/MemoryNetwork.h"
#include "tests/engine/netcode/Probe.h"
#include "tests/support/EngineTest.h"

namespace probe {

/// A server and its clients on one virtual clock. The server's application is the current one;
/// `As(client, ...)` acts on a client's.
class NetworkTest : public testing::Test {
protected:
    static constexpr float FrameLength = 1.0f / 30;
    static constexpr const char* Yard = "Netcode/Yard";
    static constexpr const char* Hall = "Netcode/Hall";

    struct Host {
        /// `workerThreads`, unless 0, replaces the setting.
        Host(const TemporaryFolder& folder, Side side, const std::string& address, int workerThreads = 0);

        /// What it has noted since the last time.
        std::vector<std::string> Notes() { return std::exchange(app.Get<Journal>().lines, {}); }
        NetworkClient& Client() { return app.Get<NetworkClient>(); }
        /// Its copy of a component of the server's, if it has one.
        template <class T>
        Ref<T> CopyOf(const Ref<T>& original) {
            const Ref<NetworkObject> copy = app.Get<NetworkManager>().FindObject(original->ObjectId());
            return copy ? copy->GetComponent<T>() : nullptr;
        }

        TestLog log;
        Application app;
        Connection connection;  ///< A client's, as the server holds it.
    };

    enum class Link { Memory, Udp };

    explicit NetworkTest(Link link = Link::Memory, int serverThreads = 0);

    static auto As(Host& host, auto&& action) {
        const Application::Scope scope(host.app);
        return action();
    }

    Host& AddClient();
    void Connect(Host& client);
    void Enter(Host& client, const std::string& scene);
    /// A client that is connected and, unless the name is empty, in that scene.
    Host& Join(const std::string& scene = Hall);
    Ref<Probe> Spawn(const std::string& name, const Connection& owner = {}, Vec3 position = {});

    void Step();
    void AwaitHostTransport() const;
    void RunFor(float seconds);
    /// Fails the test if it never comes true.
    void RunUntil(const std::function<bool()>& condition);

    const Link link;
    const std::string address;
    TemporaryFolder folder;
    MemoryNetwork network;
    Transport* hostTransport = nullptr;  ///< The server's, over real sockets.
    std::deque<Host> clients;
    Host host;
    Application::Scope scope{host.app};
    NetworkServer& server = Service<NetworkServer>();
};

}  // namespace probe
