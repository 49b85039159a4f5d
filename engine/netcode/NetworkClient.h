#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Task.h"
#include "engine/netcode/Connection.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/protocol/BroadcastTable.h"

namespace engine {

struct SpawnHeader;

/// The service of a client's side: its connection to the server, its messages, and its copies of
/// the objects that it observes. Any handler may stop it.
class NetworkClient final : public Referent {
public:
    NetworkClient();
    ~NetworkClient() override;

    /// Goes to `Starting` at once, and in a later frame to `Started`, or else through `Stopping` to `Stopped`.
    void Start(const std::string& address, uint16_t port);
    /// Goes through `Stopping`, despawns every object and reaches `Stopped` before it returns; silent if it
    /// is stopped. What was sent before still arrives; what is sent while `Stopping` does not.
    void Stop();
    ConnectionState State() const { return state; }

    Event<ConnectionState> StateChanged;

    /// Its own connection, from `Started` until `Stopped`.
    const Connection& LocalConnection() const { return local; }
    /// The handle that this client keeps for a client id.
    Connection ConnectionOf(int id);

    /// The handlers of a message from the server: `On<News>().Add(this, &Banner::OnNews)`.
    template <class Message>
    Event<const Message&>& On() {
        return broadcasts.HandlersOf<Message, Event<const Message&>>();
    }
    template <class Message>
    void Send(const Message& message) {
        Post(MessageKind::Broadcast, BroadcastTable::Encode(message));
    }

    /// What has come in from the server so far, for measuring what the link costs.
    TransportTraffic Received() const;

    /// For the networking framework.
    void Post(MessageKind kind, const WireWriter& body, Channel channel = Channel::Reliable);

private:
    void SetState(ConnectionState next);
    void SendAll();

    void ReceiveAll();
    void ReceivePacket(std::span<const uint8_t> packet);
    void ReceiveMessage(MessageKind kind, WireReader& reader);
    void ReceiveWelcome(WireReader& reader);
    void ReceiveAboutObject(MessageKind kind, WireReader& reader);
    void ReceiveMotions(WireReader& reader);
    void ReceiveSpawn(WireReader& reader);
    Ref<NetworkObject> Provide(const SpawnHeader& header);
    void Retire(NetworkObject& networked);

    Task<void> LoadOrderedScene(uint32_t ticket, std::string name);
    /// Keeps an object out of the way of the scene change under way.
    void Carry(NetworkObject& networked);

    NetworkManager& manager;
    ConnectionState state = ConnectionState::Stopped;
    uint64_t session = 0;
    std::unique_ptr<Transport> transport;
    std::optional<PeerId> server;
    bool startFailed = false;
    Connection local;
    std::map<int, Connection> known;
    BroadcastTable broadcasts;
    std::optional<Task<Ref<Scene>>> sceneLoad;
    std::vector<Ref<Object>> carried;
};

}  // namespace engine
