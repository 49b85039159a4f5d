#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/netcode/Connection.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/motion/AnimatorRelay.h"
#include "engine/netcode/motion/MotionFanOut.h"
#include "engine/netcode/protocol/BroadcastTable.h"
#include "engine/netcode/protocol/RateLimit.h"

namespace engine {

struct ConnectionRecord;
class Observation;
class Template;

/// The service of the server's side: its connections, their messages, their scenes, and spawning.
/// Nothing that a client sends can stop it. While it is not running, an operation warns and does nothing.
class NetworkServer final {
public:
    NetworkServer();
    ~NetworkServer();

    /// Listens on the address of the settings; false, with an error logged, if it cannot.
    /// `Started` follows in the next frame.
    bool Start(uint16_t port);
    /// Despawns everything and tells the clients. It raises no stop event for an active connection.
    void Stop();
    ConnectionState State() const { return state; }

    Event<ConnectionState> StateChanged;
    /// `Started` or `Stopped`. The latter comes before the connection's objects are despawned.
    Event<Connection, ConnectionState> ConnectionStateChanged;

    /// A copy, in the order of their ids.
    std::vector<Connection> Connections() const;
    Connection FindConnection(int id) const;

    /// Grants `Right::Admin`. Without it nobody has that right.
    std::function<bool(const Connection&)> isAdmin;

    /// With it, a connection that is not introduced within so many seconds of its start is ended: a client
    /// of the game speaks at once, and a silent one would hold its slot for as long as it answers pings.
    std::optional<double> introductionSeconds;
    /// The connection has begun as a client of the game does.
    void Introduced(const Connection& connection) const;

    // Broadcasts. A message is any record with a wire form, and is encoded when it is sent. One that only
    // administrators may send says so: `static constexpr Right requiredRight = Right::Admin;`.

    /// The handlers of a message from clients: `On<Hello>().Add(this, &Greeter::OnHello)`.
    template <class Message>
    Event<Connection, const Message&>& On() {
        return broadcasts.HandlersOf<Message, Event<Connection, const Message&>>();
    }
    /// Does nothing if the connection has ended.
    template <class Message>
    void Send(const Connection& connection, const Message& message) {
        PostBroadcast({connection}, BroadcastTable::Encode(message));
    }
    template <class Message>
    void SendToAll(const Message& message) {
        PostBroadcast(Connections(), BroadcastTable::Encode(message));
    }

    // Objects

    /// Activates and starts an object that has a `NetworkObject`, and gives it to its observers. It must be
    /// a copy of a template, be placed in a scene, or be a copy of one of those. An owned one joins its owner's
    /// scene and is despawned when the owner leaves. False, with the reason logged, if it is refused.
    bool Spawn(Object& object, const Connection& owner = {});
    /// Without a mode, the object's own holds. Harmless if it is not spawned.
    void Despawn(Object& object, DespawnMode mode = DespawnMode::Default);
    /// An active, unspawned copy of the template: one that was despawned into the pool, or else a new one.
    Ref<Object> TakePooled(const std::shared_ptr<Template>& original, Vec3 position, Quat rotation = {});
    /// Puts that many new copies of the template into its pool.
    void Prewarm(const std::shared_ptr<Template>& original, int count);
    /// Asks the object's observer conditions now, instead of at their next turn.
    void RefreshObservers(NetworkObject& object);

    // Scenes. The server loads each once, keeps it, and shares it among the connections in it.

    /// Loads it beside the others, unless it is loaded, and makes it the active one.
    Ref<Scene> LoadScene(const std::string& name);
    /// Also tells the client to load it in place of all its scenes, and takes the objects that it owns along.
    /// The client observes the scene from the moment it reports that it has loaded it.
    void LoadScene(const std::string& name, const Connection& connection);
    /// The connection then observes only what it owns.
    void RemoveFromScene(const Connection& connection);

    /// For the networking framework: where movement is gathered to be sent off at the end of the late update.
    MotionFanOut& MotionRelay() { return motionRelay; }
    /// For the networking framework: how animators reach their observers.
    AnimatorRelay& AnimationRelay() { return animatorRelay; }
    /// Objects visited so far in taking ended connections from their observers.
    size_t DepartureSteps() const;

private:
    friend class Connection;

    /// Takes a connection out of play: nothing more is received from it, and it is ended with the frame.
    void Deactivate(ConnectionRecord& record);
    void SetState(ConnectionState next);
    void PostBroadcast(const std::vector<Connection>& addressees, const WireWriter& body) const;

    void ReceiveAll();
    void Accept(PeerId peer);
    /// Receives a packet from the connection in the peer's entry `sender`.
    void ReceiveFrom(Connection& sender, std::span<const uint8_t> packet);
    void ReceivePacket(const Connection& sender, std::span<const uint8_t> packet);
    void ReceiveMessage(const Connection& sender, MessageKind kind, WireReader& reader);
    void ReceiveBroadcast(const Connection& sender, WireReader& reader);
    void ReceiveCall(const Connection& sender, WireReader& reader);
    void ReceiveSceneReady(const Connection& sender, WireReader& reader);
    bool RefusesNonAdmin(const Connection& sender, std::string_view request);

    /// Raises a connection's start or stop with its lines counted against its address's budget.
    void RaiseConnectionState(const Connection& connection, ConnectionState changed);
    void EndUnintroduced();
    void SendAll();
    /// Ends the connections that were asked to go.
    void EndInactive();
    void End(const Connection& connection);
    /// Sends off the gathered movement; done before any connection is let go.
    void FlushMotion();
    void Hangup(const Connection& connection);
    /// None if the peer has no connection.
    Connection* ConnectionOfPeer(PeerId peer);
    void SpawnPlaced();
    void Retire(NetworkObject& networked, DespawnMode mode);

    NetworkManager& manager;
    ConnectionState state = ConnectionState::Stopped;
    std::unique_ptr<Transport> transport;
    std::map<int, Connection> connections;
    /// The same, in the order of their ids: the loops over them all in every frame walk this rather than the map,
    /// whose nodes would each cost a cache miss of their own.
    std::vector<Connection> connectionsInOrder;
    /// By the transport's peer, which names a slot of its own: a list, since every packet looks its sender up.
    std::vector<Connection> connectionOfPeer;
    /// The entry of the peer whose packet is being received, and whether it has been hung up meanwhile: it is
    /// emptied once the packet is done with, and reads as empty until then.
    Connection* receivingFrom = nullptr;
    bool receivingHungUp = false;
    /// Connections taken out of play so far, and how many had been when the last of them were ended: while the
    /// two agree, every connection that a peer's entry holds is active, and a packet need not read its sender's
    /// record, a cache line that nothing else of a motion sample touches, to tell.
    uint64_t deactivations = 0;
    uint64_t deactivationsEnded = 0;
    std::unique_ptr<Observation> observation;
    MotionFanOut motionRelay;
    AnimatorRelay animatorRelay;
    BroadcastTable broadcasts;
    std::map<std::string, std::vector<Ref<Object>>> pools;
    RateLimit logBudget{1000, 10};
    /// Every address with a connection.
    struct Address {
        int connections = 0;
        RateLimit logBudget{10, 0.1};
    };
    std::unordered_map<std::string, Address> addresses;
    std::deque<std::pair<double, Connection>> unintroduced;  ///< In the order of their deadlines.
    int nextConnectionId = 0;
    int nextObjectId = 0;
};

}  // namespace engine
