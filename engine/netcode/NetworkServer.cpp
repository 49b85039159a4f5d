/*
 * Runs the server's session, its connections and the spawning and retiring of objects.
 * `ReceiveAll` completes a start, spawns placed objects and handles the transport's events;
 * `SendAll` later flushes movement, ends inactive connections and sends what the outboxes have
 * gathered. A connection is held by id, in a list sorted by id and by transport peer, and `End`
 * has to clear it from all three. Handlers can stop the server or end a connection at almost any
 * point, so loops run over copies and the state is checked again after calls into the game.
 */
#include "engine/netcode/NetworkServer.h"

#include "engine/base/LogGate.h"
#include "engine/base/Settings.h"
#include "engine/base/TypeName.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/observation/Observation.h"
#include "engine/netcode/protocol/CallTable.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/protocol/SpawnHeader.h"

namespace engine {
namespace {

constexpr int connectionIdCount = 0x7FFF;
constexpr size_t maxClientPacketSize = 256 << 10;

/// Goes round all ids, so that one just given up is the last to be used again. One must be free.
int TakeFreeId(int& next, int count, const auto& taken) {
    // With a count of 4, `next` at 2, and 2 and 3 taken, it steps to 3 and then to 0, gives 0 and
    // leaves `next` at 1.
    while (taken.contains(next))
        next = (next + 1) % count;
    return std::exchange(next, (next + 1) % count);
}

}  // namespace

NetworkServer::NetworkServer()
    : manager(Service<NetworkManager>()), observation(std::make_unique<Observation>(manager, connectionsInOrder)) {
    App().AddSystem(
        Phase::Receive,
        [this] {
            if (state == ConnectionState::Started)
                animatorRelay.Tick(connectionsInOrder);
        },
        "animator_relay");
    App().AddSystem(Phase::Receive, [this] { ReceiveAll(); }, "receive_all");
    // After every object's late update, in which movement is gathered: the manager has made the world, and with it
    // the system that runs those, already.
    App().AddSystem(Phase::LateUpdate, [this] { FlushMotion(); }, "motion_flush");
    // It is registered ahead of `send_all`, so that whatever a refresh posts can leave in the same
    // round.
    App().AddSystem(Phase::Send, [this] { observation->RefreshDue(); }, "observer_refresh");
    App().AddSystem(Phase::Send, [this] { SendAll(); }, "send_all");
}

NetworkServer::~NetworkServer() = default;

void NetworkServer::SetState(ConnectionState next) {
    // The state is stored first, so handlers of the event already see the new one.
    state = next;
    StateChanged.Raise(next);
}

bool NetworkServer::Start(uint16_t port) {
    if (!App().IsServer() || state != ConnectionState::Stopped) {
        LogWarning("[Network] Only a server that is stopped can be started.");
        return false;
    }
    manager.lingering.clear();  // The last session may still hold the port.
    const std::string& address = App().GetSettings().listen_address;
    transport = manager.makeTransport();
    const Settings& settings = App().GetSettings();
    // The state has not left `Stopped` yet, so after a failure `Start` can simply be called again.
    if (!transport->Listen(address, port, settings.max_players, settings.players_per_address)) {
        transport.reset();
        LogError("[Network] Cannot listen on {}:{}.", address.empty() ? "*" : address, port);
        return false;
    }
    // The transport is listening already; the next `ReceiveAll` makes this `Started`.
    SetState(ConnectionState::Starting);
    return true;
}

void NetworkServer::Stop() {
    // Gathered movement has to reach the outboxes before the connections are hung up, since
    // `Hangup` sends them for the last time.
    FlushMotion();
    // Those who were kicked are owed their stop event.
    if (state == ConnectionState::Started)
        EndInactive();
    // This is checked only now because a handler called by `EndInactive` may have stopped the
    // server itself.
    if (state == ConnectionState::Stopped || state == ConnectionState::Stopping)
        return;

    SetState(ConnectionState::Stopping);
    for (const Connection& connection : Connections()) {
        Deactivate(*connection.Record());
        Hangup(connection);
    }
    connections.clear();
    connectionsInOrder.clear();
    addresses.clear();
    unintroduced.clear();
    for (const Ref<NetworkObject>& object : manager.SpawnedObjects()) {
        if (object) {
            // With no observers left, `Unregister` posts no despawn messages to connections that
            // have already been hung up.
            object->observers.clear();
            object->ObserversChanged();
            Retire(*object, DespawnMode::Default);
        }
    }
    // This leaves `transport` null, which is what `ReceiveAll` looks for after a packet's handlers
    // have run.
    manager.Linger(std::move(transport));
    SetState(ConnectionState::Stopped);
}

std::vector<Connection> NetworkServer::Connections() const {
    return connectionsInOrder;
}

Connection NetworkServer::FindConnection(int id) const {
    const auto found = connections.find(id);
    return found == connections.end() ? nullptr : found->second;
}

void NetworkServer::PostBroadcast(const std::vector<Connection>& addressees, const WireWriter& body) const {
    if (!RequireServer("Sending a message"))
        return;
    for (const Connection& connection : addressees)
        if (connection.IsActive())
            connection.Record()->outbox.Post(MessageKind::Broadcast, body);
}

// Objects

bool NetworkServer::Spawn(Object& object, const Connection& owner) {
    if (!RequireServer("Spawn"))
        return false;
    const auto refuse = [&](std::string_view why) {
        LogWarning("[Network] \"{}\" was not spawned: {}.", object.Path(), why);
        return false;
    };
    const Ref<NetworkObject> networked = object.GetComponent<NetworkObject>();
    if (!networked || !manager.OriginOf(*networked))
        return refuse("it is not a networked object of a template or a scene");
    if (networked->IsSpawned() || object.IsBeingDestroyed())
        return refuse("it is spawned already, or being destroyed");
    if (owner && !owner.IsActive())
        return refuse("its owner has left");
    // Object ids run from 0 to `noObjectId` - 1. With that many spawned, `TakeFreeId` would find
    // no gap and never return.
    if (manager.spawned.size() >= noObjectId)
        return refuse("there are too many objects");

    // An owned root object joins its owner in the scene that the client has reported ready. A
    // child stays with its parent, and an owner in no named scene leaves the object where it is.
    if (owner && !object.Parent())
        if (const Ref<Scene> scene = Service<World>().FindScene(owner.Record()->scene); scene && !scene->Name().empty())
            object.MoveToScene(*scene);
    // Activation comes before registration, so the object's own hooks have run by the time
    // `OnStartServer` does.
    object.SetActive(true);
    if (networked->IsSpawned())  // By a hook of its own.
        return true;
    networked->Register(TakeFreeId(nextObjectId, noObjectId, manager.spawned), owner, false);
    networked->StartOnServer();
    // Observers come after the start hooks, so values set there are in place when the object is
    // first shown. A hook may have despawned it by now, and `RefreshObservers` then does nothing.
    RefreshObservers(*networked);
    return true;
}

void NetworkServer::Despawn(Object& object, DespawnMode mode) {
    const Ref<NetworkObject> networked = object.GetComponent<NetworkObject>();
    if (RequireServer("Despawn") && networked)
        Retire(*networked, mode);
}

void NetworkServer::Retire(NetworkObject& networked, DespawnMode mode) {
    // A stop hook may call `Despawn` on its own object; that inner call ends here, and the mode of
    // the outer one holds.
    if (!networked.IsSpawned() || networked.stopping)
        return;
    networked.Stop();

    // The caller's choice comes first, then the object's own, then its origin. If both are
    // `Default`, an object placed in a scene is kept and a copy of a template is destroyed.
    if (mode == DespawnMode::Default)
        mode = networked.despawnMode;
    if (mode == DespawnMode::Default)
        mode = manager.IsPlaced(networked) ? DespawnMode::Keep : DespawnMode::Destroy;
    Object& object = networked.GetObject();
    object.SetActive(false);
    // `Keep` needs no branch, as the object is already inactive. `Pool` without a template path
    // ends the same way, there being no pool to file it under.
    if (mode == DespawnMode::Destroy)
        object.Destroy();
    else if (mode == DespawnMode::Pool && !object.templatePath.empty())
        pools[object.templatePath].emplace_back(object);
}

Ref<Object> NetworkServer::TakePooled(const TemplatePtr& original, Vec3 position, Quat rotation) {
    if (original) {
        std::vector<Ref<Object>>& pool = pools[original->Path()];
        // Entries that can no longer be used are dropped on the way, until one fits or the pool is
        // empty and a new copy is made.
        while (!pool.empty()) {
            const Ref<Object> object = pool.back();
            pool.pop_back();
            // One that is active has been spawned again by whoever kept hold of it.
            if (!object || object->IsBeingDestroyed() || object->IsActiveSelf())
                continue;
            // The pose is set before activation, so that the hooks run by it find the object in
            // its new place.
            object->SetPose(position, rotation);
            object->SetActive(true);
            return object;
        }
    }
    return Instantiate(original, {.position = position, .rotation = rotation});
}

void NetworkServer::Prewarm(const TemplatePtr& original, int count) {
    for (int made = 0; made < count; ++made) {
        // The copies must stay inactive: `TakePooled` takes an active one to be in use and throws
        // it out of the pool.
        const Ref<Object> copy = Instantiate(original, {.activate = false});
        pools[copy->templatePath].push_back(copy);
    }
}

void NetworkServer::RefreshObservers(NetworkObject& object) {
    if (object.IsSpawned() && RequireServer("RefreshObservers"))
        observation->Refresh(object);
}

void NetworkServer::SpawnPlaced() {
    // The list is emptied before the loop, because a hook run by `Spawn` may load a scene and add
    // to it. Such newcomers wait for the next `ReceiveAll`.
    for (const Ref<NetworkObject>& placed : std::exchange(manager.newlyPlaced, {}))
        if (placed && placed->GetObject().IsActive() && !placed->IsSpawned())
            Spawn(placed->GetObject());
}

// Scenes

Ref<Scene> NetworkServer::LoadScene(const std::string& name) {
    if (!RequireServer("LoadScene"))
        return nullptr;
    World& world = Service<World>();
    manager.SceneLoadStarted.Raise(name);
    Ref<Scene> scene = world.FindScene(name);
    // A scene that is loaded already still raises all three events. Loading is done in one go, so
    // progress is reported once, as 1.
    if (!scene) {
        scene = LoadSceneNow(name, SceneMode::Additive);
        world.SetActiveScene(*scene);
    }
    manager.SceneLoadProgressed.Raise(1);
    manager.SceneLoadEnded.Raise(*scene);
    return scene;
}

void NetworkServer::LoadScene(const std::string& name, const Connection& connection) {
    const Ref<Scene> scene = connection.IsActive() ? LoadScene(name) : nullptr;
    if (!scene)
        return;
    // This clears `awaitedScene` as well, so it has to come before the new name is stored.
    RemoveFromScene(connection);
    ConnectionRecord& record = *connection.Record();
    record.awaitedScene = name;

    WireWriter body;
    // The ticket tells answers apart. If 4 and 5 are sent in quick succession, a ready message
    // with 4 no longer matches and is ignored, and only 5 lets the client into its scene.
    body.WriteUInt32(++record.sceneTicket);
    body.Write(name);
    record.outbox.Post(MessageKind::LoadScene, body);

    // Moving and refreshing objects may change the record's list, so the loop runs over a copy.
    // Objects placed in a scene stay in theirs.
    for (const Ref<NetworkObject>& owned : std::vector(record.objects)) {
        if (owned && !manager.IsPlaced(*owned)) {
            owned->GetObject().MoveToScene(*scene);
            RefreshObservers(*owned);
        }
    }
}

void NetworkServer::RemoveFromScene(const Connection& connection) {
    if (!RequireServer("RemoveFromScene") || !connection)
        return;
    connection.Record()->scene.clear();
    connection.Record()->sceneId = 0;
    connection.Record()->awaitedScene.clear();
    observation->Refresh(connection);
}

// Receiving

void NetworkServer::ReceiveAll() {
    if (state == ConnectionState::Starting)
        SetState(ConnectionState::Started);
    // Placed objects are spawned before the packets of this round are read, so messages can
    // already find them.
    if (state == ConnectionState::Started)
        SpawnPlaced();

    // Any handler may stop the server.
    while (state == ConnectionState::Started) {
        std::optional<TransportEvent> event = transport->Receive();
        if (!event)
            break;
        if (event->kind == TransportEvent::Kind::Connected) {
            Accept(event->peer);
        } else if (Connection* known = ConnectionOfPeer(event->peer)) {
            if (event->kind == TransportEvent::Kind::Packet) {
                ReceiveFrom(*known, event->packet);
                // A handler may have stopped the server, and taken the transport with it.
                if (transport)
                    transport->Return(std::move(event->packet));
            } else {
                // The entry is emptied first, so `Hangup` finds no link and neither sends to nor
                // disconnects a peer that has gone. The local copy keeps the record alive
                // throughout `End`.
                const Connection connection = std::exchange(*known, nullptr);
                End(connection);
            }
        }
    }
}

void NetworkServer::ReceiveFrom(Connection& sender, std::span<const uint8_t> packet) {
    // The handlers are given the peer's own entry rather than a copy of it, which would count one more holder of
    // the record for every packet. A handler that stops the server hangs the sender up, and the entry is let go
    // only once the packet is done with.
    struct Receiving {
        NetworkServer& server;
        Connection& sender;
        Receiving(NetworkServer& owner, Connection& entry) : server(owner), sender(entry) {
            server.receivingFrom = &sender;
        }
        ~Receiving() {
            server.receivingFrom = nullptr;
            // `Hangup` leaves the entry of the sender in place and only sets this flag. Being in a
            // destructor, the release also happens when an exception leaves the packet.
            if (std::exchange(server.receivingHungUp, false))
                sender = nullptr;
        }
    } const receiving(*this, sender);
    ReceivePacket(sender, packet);
}

void NetworkServer::Accept(PeerId peer) {
    const Connection connection(
        std::make_shared<ConnectionRecord>(TakeFreeId(nextConnectionId, connectionIdCount, connections)));
    ConnectionRecord& record = *connection.Record();
    record.peer = peer;
    record.address = transport->AddressOf(peer);
    connections[record.id] = connection;
    // Ids go round, so a newcomer may have a lower one than those already here. With 3 and 7 in
    // the list, 5 goes between them.
    connectionsInOrder.insert(std::ranges::lower_bound(connectionsInOrder, record.id, {}, &Connection::Id), connection);
    if (peer >= connectionOfPeer.size())
        connectionOfPeer.resize(peer + 1);
    connectionOfPeer[peer] = connection;
    ++addresses[record.address].connections;
    if (introductionSeconds)
        unintroduced.emplace_back(Time().now + *introductionSeconds, connection);

    WireWriter body;
    body.Write(connection);
    // The welcome is queued before the event is raised, so that anything a handler posts to the
    // newcomer follows it.
    record.outbox.Post(MessageKind::Welcome, body);
    RaiseConnectionState(connection, ConnectionState::Started);
}

void NetworkServer::Introduced(const Connection& connection) const {
    if (connection)
        connection.Record()->introduced = true;
}

void NetworkServer::RaiseConnectionState(const Connection& connection, ConnectionState changed) {
    Address& address = addresses[connection.Address()];
    // The budget belongs to the address, as each reconnection brings a fresh record. It is asked
    // first, so an address that has used up its own takes nothing from the shared one.
    const LogGate gate([&] { return address.logBudget.Spend(Time().now) && logBudget.Spend(Time().now); }, true);
    ConnectionStateChanged.Raise(connection, changed);
}

void NetworkServer::ReceivePacket(const Connection& sender, std::span<const uint8_t> packet) {
    // It covers the game's handlers too.
    const LogGate gate([&] { return sender.Record()->logBudget.Spend(Time().now) && logBudget.Spend(Time().now); });
    const auto report = [&](const char* verdict, const char* why) {
        if (why)
            LogWarning("[Network] A message from connection {} {}: {}.", sender.Id(), verdict, why);
    };
    WireReader messages(packet);
    // The limit is 262,144 bytes. A larger packet is failed up front, and none of its messages is
    // delivered.
    if (packet.size() > maxClientPacketSize)
        messages.Fail("it is too large");

    // Equal counters mean that no listed connection is inactive, which spares a look at the record
    // for each message. Otherwise the sender is asked, so that the rest of a packet is dropped
    // once a handler has ended its connection.
    const auto active = [&] { return deactivations == deactivationsEnded || sender.IsActive(); };
    while (!messages.AtEnd() && active()) {
        const auto kind = static_cast<MessageKind>(messages.ReadByte());
        WireReader body(ReadBody(messages, kind), WireReader::Origin::Client);
        // If the frame cannot be read, nobody knows where the next message starts, and the rest is
        // given up. An error or exception within a body costs only that one message.
        if (messages.Failed())
            break;
        try {
            ReceiveMessage(sender, kind, body);
        } catch (...) {
            LogCurrentException(fmt::format("[Network] A message from connection {}", sender.Id()));
        }
        report("was dropped", body.Error());
        report("is odd", body.Warning());
    }
    report("was dropped", messages.Error());
}

void NetworkServer::ReceiveMessage(const Connection& sender, MessageKind kind, WireReader& reader) {
    switch (kind) {
    case MessageKind::Broadcast:
        return ReceiveBroadcast(sender, reader);
    case MessageKind::Call:
        return ReceiveCall(sender, reader);
    case MessageKind::SceneReady:
        return ReceiveSceneReady(sender, reader);
    case MessageKind::Motion:
    case MessageKind::Animation:
        // Only the owner's stream is taken, so an object without an owner accepts none. Others are
        // dropped without a report.
        if (const Ref<NetworkObject> object = manager.FindObject(reader.ReadUInt16());
            object && object->Owner() == sender)
            object->ReceiveStream(kind, reader);
        return;
    default:
        return reader.Fail("no client sends that kind");
    }
}

void NetworkServer::ReceiveBroadcast(const Connection& sender, WireReader& reader) {
    const BroadcastTable::Entry* entry = broadcasts.Find(reader.ReadUInt32());
    if (!entry)
        return reader.Fail("nothing handles its type");
    if (entry->right == Right::Admin && RefusesNonAdmin(sender, TypeName(*entry->type)))
        return;
    entry->deliver(*entry->handlers, reader, sender);
}

void NetworkServer::ReceiveCall(const Connection& sender, WireReader& reader) {
    const Ref<NetworkObject> object = manager.FindObject(reader.ReadUInt16());
    const CallEntry* call = FindCall(reader.ReadUInt32());
    if (!call || call->spec.direction != CallDirection::ToServer)
        return reader.Fail("there is no such call to the server");
    // An honest call may cross the despawn of its object, so this is not worth a line.
    if (!object || (call->spec.right != Right::Anyone && object->Owner() != sender))
        return;
    // An administrator's call has passed the check of the owner above too, as only `Right::Anyone`
    // is exempt from that.
    if (call->spec.right == Right::Admin && RefusesNonAdmin(sender, call->name))
        return;
    if (const Ref<NetworkComponent> receiver = object->FindPart(call->fits))
        call->receive(*receiver, reader, sender);
}

void NetworkServer::ReceiveSceneReady(const Connection& sender, WireReader& reader) {
    ConnectionRecord& record = *sender.Record();
    const uint32_t ticket = reader.ReadUInt32();
    // A repeated answer is ignored even with the right ticket, because the first one empties
    // `awaitedScene`.
    if (!reader.Finish() || ticket != record.sceneTicket || record.awaitedScene.empty())
        return;
    record.scene = std::exchange(record.awaitedScene, {});
    // The number goes with the name, and both have to be set before the refresh that lets the
    // client observe the scene.
    record.sceneId = observation->SceneId(record.scene);
    observation->Refresh(sender);
}

bool NetworkServer::RefusesNonAdmin(const Connection& sender, std::string_view request) {
    // Until `isAdmin` is set, everyone is refused.
    if (isAdmin && isAdmin(sender))
        return false;
    LogWarning("[Network] Connection {} is not an administrator: {} was refused.", sender.Id(), request);
    return true;
}

// Sending and ending

void NetworkServer::EndUnintroduced() {
    // Entries are queued in the order of arrival, so the loop stops at the first deadline that
    // still lies ahead.
    while (!unintroduced.empty() && unintroduced.front().first <= Time().now) {
        const Connection connection = std::move(unintroduced.front().second);
        unintroduced.pop_front();
        if (!connection.Record()->introduced)
            connection.Disconnect();
    }
}

size_t NetworkServer::DepartureSteps() const {
    return observation->ForgetSteps();
}

// Besides each send, `Stop` and `End` call this before they take connections out of the list it is
// given.
void NetworkServer::FlushMotion() {
    if (!motionRelay.Empty())
        motionRelay.Flush(connectionsInOrder, App().Workers());
}

void NetworkServer::SendAll() {
    FlushMotion();
    if (state == ConnectionState::Started) {
        EndUnintroduced();
        // Unless a stop handler took another out of play meanwhile, none that is left is inactive.
        const uint64_t before = deactivations;
        EndInactive();
        // If a stop handler deactivated one more meanwhile, the counters stay apart, and
        // `ReceivePacket` goes on asking each sender until a later round has ended it.
        if (deactivations == before)
            deactivationsEnded = deactivations;
    }
    // A handler run by `EndInactive` may have stopped the server, and then there is no transport
    // to send with.
    if (state != ConnectionState::Started)
        return;
    for (const Connection& connection : connectionsInOrder)
        connection.Record()->outbox.SendTo(*transport, connection.Record()->peer);
    transport->Flush();
}

void NetworkServer::EndInactive() {
    // Those leaving are collected first, because `End` erases from the list being walked.
    std::vector<Connection> leaving;
    for (const Connection& connection : connectionsInOrder)
        if (!connection.IsActive())
            leaving.push_back(connection);
    for (const Connection& connection : leaving)
        End(connection);
}

void NetworkServer::Deactivate(ConnectionRecord& record) {
    // A record is counted once, however often it is deactivated.
    if (std::exchange(record.active, false))
        ++deactivations;
}

// The caller has to pass a `Connection` of its own: the entries in the tables are erased here, and
// a reference to one of them would not outlast that.
void NetworkServer::End(const Connection& connection) {
    ConnectionRecord& record = *connection.Record();
    // A handler may lead back here, and the transport may report a connection that `EndInactive`
    // has also found. The second call does nothing.
    if (std::exchange(record.ended, true))
        return;
    FlushMotion();
    Deactivate(record);
    // What is still queued goes out now, before the event. Anything a stop handler posts to this
    // connection is discarded with the outbox below.
    Hangup(connection);
    RaiseConnectionState(connection, ConnectionState::Stopped);
    // With two connections from one address, the first departure leaves a count of 1 and the
    // second removes the entry. The look-up may fail, because a handler that stopped the server
    // has cleared the table.
    if (const auto address = addresses.find(record.address);
        address != addresses.end() && --address->second.connections <= 0)
        addresses.erase(address);

    // Retiring an object takes it out of `record.objects`, hence the copy.
    for (const Ref<NetworkObject>& owned : std::vector(record.objects))
        if (owned)
            Retire(*owned, DespawnMode::Default);
    observation->Forget(connection);
    // Others may hold on to the record, so its queue is emptied here rather than with its last
    // holder.
    record.outbox = {};
    connections.erase(record.id);
    std::erase(connectionsInOrder, connection);
}

Connection* NetworkServer::ConnectionOfPeer(PeerId peer) {
    if (peer >= connectionOfPeer.size() || !connectionOfPeer[peer])
        return nullptr;
    Connection* const link = &connectionOfPeer[peer];
    // An entry that awaits its release after the current packet already counts as gone, so a
    // second `Hangup` from the same handler does nothing.
    return receivingHungUp && link == receivingFrom ? nullptr : link;
}

void NetworkServer::Hangup(const Connection& connection) {
    ConnectionRecord& record = *connection.Record();
    Connection* link = ConnectionOfPeer(record.peer);
    // The entry is compared as well as looked up, so that a record with an outdated peer number
    // cannot hang up another connection.
    if (!link || *link != connection)
        return;
    // The handlers of the packet under way still read the sender through its entry.
    if (link == receivingFrom)
        receivingHungUp = true;
    else
        *link = nullptr;
    // The last queued messages have to be handed to the transport before it is told to disconnect.
    record.outbox.SendTo(*transport, record.peer);
    transport->Disconnect(record.peer);
}

}  // namespace engine
