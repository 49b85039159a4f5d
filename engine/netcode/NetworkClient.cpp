/*
 * Runs a client's link to its server. Each frame it takes in transport events, splits packets into
 * messages and lets these spawn, change or retire its copies of objects, while outgoing messages
 * wait in the local connection's outbox for the send phase. The state goes from `Stopped` to
 * `Starting`, to `Started` on the server's welcome, and through `Stopping` back to `Stopped`.
 * Handlers run in the midst of this and may stop the client, so each stop raises `session`, which
 * the receiving loops compare before they go on.
 */
#include "engine/netcode/NetworkClient.h"

#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/protocol/CallTable.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/protocol/SpawnHeader.h"

namespace engine {

NetworkClient::NetworkClient() : manager(Service<NetworkManager>()) {
    App().AddSystem(Phase::Receive, [this] { ReceiveAll(); }, "receive_all");
    App().AddSystem(Phase::Send, [this] { SendAll(); }, "send_all");
}

NetworkClient::~NetworkClient() = default;

void NetworkClient::SetState(ConnectionState next) {
    // Changed before the event is raised, so that handlers read the new state.
    state = next;
    StateChanged.Raise(next);
}

void NetworkClient::Start(const std::string& address, uint16_t port) {
    if (App().IsServer() || state != ConnectionState::Stopped)
        return LogWarning("[Network] Only a client that is stopped can be started.");
    transport = manager.makeTransport();
    // A failure only sets a flag here. The next `ReceiveAll` stops the client, so listeners still
    // see `Starting` before `Stopping` and `Stopped`.
    startFailed = !transport->Connect(address, port);
    if (startFailed)
        LogWarning("[Network] Cannot connect to {}:{}.", address, port);
    SetState(ConnectionState::Starting);
}

void NetworkClient::Stop() {
    // A handler that calls this again during `Stopping` returns here, so the teardown below runs
    // once.
    if (state == ConnectionState::Stopped || state == ConnectionState::Stopping)
        return;
    // Ends the receiving loops that may be further up the call stack, even if a handler starts the
    // client again at once.
    ++session;
    // Must come while `local` and `server` are still set, or messages already posted would be
    // lost.
    SendAll();
    if (server) {
        transport->Disconnect(*std::exchange(server, std::nullopt));
        manager.Linger(std::move(transport));
    }
    transport.reset();
    if (sceneLoad)
        std::exchange(sceneLoad, std::nullopt)->Stop();

    SetState(ConnectionState::Stopping);
    // Walks a copy of the list, since retiring may change what is spawned. An entry can be empty
    // by its turn if an earlier one took it along.
    for (const Ref<NetworkObject>& object : manager.SpawnedObjects())
        if (object)
            Retire(*object);
    // Handles from `ConnectionOf` share these records, so copies kept elsewhere turn inactive too.
    for (const auto& [id, connection] : std::exchange(known, {}))
        connection.Record()->active = false;
    local = nullptr;
    carried.clear();
    SetState(ConnectionState::Stopped);
}

Connection NetworkClient::ConnectionOf(int id) {
    // The lookup inserts an empty handle for a new id, which is then given a record. Later calls
    // share that record until `Stop` empties the map.
    Connection& connection = known[id];
    if (!connection)
        connection = Connection(std::make_shared<ConnectionRecord>(id));
    return connection;
}

TransportTraffic NetworkClient::Received() const {
    return transport ? transport->Received() : TransportTraffic{};
}

void NetworkClient::Post(MessageKind kind, const WireWriter& body, Channel channel) {
    // Silent while `Stopping`; in `Stopped` and `Starting` the message is dropped with a warning.
    if (state != ConnectionState::Stopping && RequireClient("Sending a message"))
        local.Record()->outbox.Post(kind, body, channel);
}

void NetworkClient::SendAll() {
    // `local` is empty until the welcome, and without it there is no outbox to send from.
    if (!local || !server)
        return;
    local.Record()->outbox.SendTo(*transport, *server);
    transport->Flush();
}

void NetworkClient::ReceiveAll() {
    if (transport && startFailed)
        return Stop();

    // `transport` may be gone after an event. `session` also catches a stop followed by a new
    // start, whose transport this loop must not drain.
    for (const uint64_t current = session; transport && session == current;) {
        const std::optional<TransportEvent> event = transport->Receive();
        if (!event)
            return;
        if (event->kind == TransportEvent::Kind::Connected) {
            server = event->peer;
        } else if (event->kind == TransportEvent::Kind::Packet) {
            ReceivePacket(event->packet);
        } else {
            // Cleared first, so that `Stop` neither sends to a peer that is gone nor keeps the
            // transport lingering for it.
            server.reset();
            Stop();
        }
    }
}

void NetworkClient::ReceivePacket(std::span<const uint8_t> packet) {
    WireReader messages(packet);
    for (const uint64_t current = session; !messages.AtEnd() && session == current;) {
        const auto kind = static_cast<MessageKind>(messages.ReadByte());
        // Each body gets a reader of its own, so a handler that fails or reads too little does not
        // shift the start of the next message.
        WireReader body(ReadBody(messages, kind));
        if (messages.Failed())
            body.Fail(messages.Error());
        else
            Guarded("[Network] A message from the server", [&] { ReceiveMessage(kind, body); });
        if (body.Failed())
            LogError("[Network] A message from the server was dropped: {}.", body.Error());
    }
}

void NetworkClient::ReceiveMessage(MessageKind kind, WireReader& reader) {
    // Until the welcome all other kinds are ignored without an error. Once started, another
    // welcome ends in the default case and fails.
    if (state == ConnectionState::Starting) {
        if (kind == MessageKind::Welcome)
            ReceiveWelcome(reader);
        return;
    }

    switch (kind) {
    case MessageKind::Broadcast:
        if (const BroadcastTable::Entry* entry = broadcasts.Find(reader.ReadUInt32()))
            entry->deliver(*entry->handlers, reader, nullptr);
        return;
    case MessageKind::LoadScene: {
        const uint32_t ticket = reader.ReadUInt32();
        const auto name = reader.Read<std::string>();
        // Not awaited, so further messages are handled while the scene loads.
        if (reader.Finish())
            LoadOrderedScene(ticket, name).Forget();
        return;
    }
    case MessageKind::Spawn:
        return ReceiveSpawn(reader);
    case MessageKind::Despawn:
    case MessageKind::Value:
    case MessageKind::Call:
    case MessageKind::Motion:
    case MessageKind::Animation:
        return ReceiveAboutObject(kind, reader);
    case MessageKind::Motions:
        return ReceiveMotions(reader);
    default:
        return reader.Fail("no server sends that kind");
    }
}

void NetworkClient::ReceiveWelcome(WireReader& reader) {
    const auto own = reader.Read<Connection>();
    if (!reader.Finish() || !own)
        return;
    // Set before the state, because a handler of `Started` may post at once and needs the outbox.
    local = own;
    SetState(ConnectionState::Started);
}

void NetworkClient::ReceiveAboutObject(MessageKind kind, WireReader& reader) {
    // Movement may overtake a spawn, and a scene may have taken its objects with it.
    const Ref<NetworkObject> object = manager.FindObject(reader.ReadUInt16());
    if (!object)
        return;

    if (kind == MessageKind::Despawn) {
        Retire(*object);
    } else if (kind == MessageKind::Value) {
        object->ReceiveValue(reader);
    } else if (kind == MessageKind::Call) {
        const CallEntry* call = FindCall(reader.ReadUInt32());
        if (!call || call->spec.direction == CallDirection::ToServer)
            return reader.Fail("there is no such call to a client");
        // A call whose component is absent on this side is skipped without an error.
        if (const Ref<NetworkComponent> receiver = object->FindPart(call->fits))
            call->receive(*receiver, reader, nullptr);
    } else {
        object->ReceiveStream(kind, reader);
    }
}

void NetworkClient::ReceiveMotions(WireReader& reader) {
    const MotionAnchor anchor = ReadAnchor(reader);
    int64_t id = 0;
    while (!reader.AtEnd()) {
        // Ids are sent as differences from the one before: 5, 4, 3 stand for the objects 5, 9 and
        // 12.
        id += reader.ReadPacked();
        // Movement may overtake a spawn, as above.
        const Ref<NetworkObject> object =
            id >= 0 && id < noObjectId ? manager.FindObject(static_cast<int>(id)) : nullptr;
        MotionSample sample;
        // Read even when the object is unknown, because the next entry starts where this one ends.
        sample.ReadRelayed(reader, anchor, object ? object->LatestSampleTime() : 0);
        if (reader.Failed())
            return;
        if (object)
            object->ReceiveSample(sample);
    }
}

void NetworkClient::ReceiveSpawn(WireReader& reader) {
    const auto header = reader.Read<SpawnHeader>();
    if (header.id < 0 || header.id >= noObjectId || manager.FindObject(header.id))
        reader.Fail("an object's id is out of range or taken");
    if (reader.Failed())
        return;
    const Ref<NetworkObject> networked = Provide(header);
    // A placed object is reused rather than created, so it may still be spawned under another id.
    if (!networked || networked->IsSpawned())
        return reader.Fail("the object to spawn is not at hand");

    Object& object = networked->GetObject();
    object.SetPose(header.position, header.rotation);
    object.SetLocalScale(header.localScale);
    // A scene load is under way and has already collected its objects, so a newcomer has to be
    // added here.
    if (sceneLoad)
        Carry(*networked);
    // Registered first, so that its creation hooks already know whose it is.
    networked->Register(header.id, header.owner, header.owner == local);
    object.SetActive(true);
    // Activation runs hooks that may stop the client or the object; the rest of the message is
    // read only if it is still spawned.
    if (networked->IsSpawned())
        networked->StartOnClient(reader);
}

// Yields a new instance of a template, the scene's own placed object, or a copy of that one; empty
// if the placed object is not found. New instances stay inactive, so that `ReceiveSpawn` can pose
// and register them first.
Ref<NetworkObject> NetworkClient::Provide(const SpawnHeader& header) {
    const Placement inactive{.activate = false};
    if (header.origin.kind == ObjectOrigin::Kind::Template)
        return Instantiate<NetworkObject>(header.origin.name, inactive);
    const Ref<NetworkObject> placed = manager.FindPlaced(header.origin);
    if (!placed || header.origin.kind == ObjectOrigin::Kind::Placed)
        return placed;
    return Instantiate<NetworkObject>(placed->GetObject(), inactive);
}

void NetworkClient::Retire(NetworkObject& networked) {
    networked.Stop();
    networked.SetActive(false);
    // A placed object is only switched off, since a later spawn looks it up again through
    // `FindPlaced`.
    if (!manager.IsPlaced(networked))
        networked.GetObject().Destroy();
}

// `name` is taken by value because the coroutine outlives the message it was read from.
Task<void> NetworkClient::LoadOrderedScene(uint32_t ticket, std::string name) {
    const uint64_t current = session;
    manager.SceneLoadStarted.Raise(name);
    // A handler of the event may have stopped the client, and then nothing may be loaded.
    if (session != current)
        co_return;
    // The new scene replaces the old one, so spawned objects must be taken out of it before the
    // load begins.
    for (const Ref<NetworkObject>& object : manager.SpawnedObjects())
        Carry(*object);

    // A newer order replaces a load that is still running.
    if (sceneLoad)
        sceneLoad->Stop();
    const Task<Ref<Scene>> load =
        LoadScene(name, SceneMode::Single, [this](float fraction) { manager.SceneLoadProgressed.Raise(fraction); });
    sceneLoad = load;
    Ref<Scene> scene;
    try {
        scene = co_await load;
    } catch (const std::exception& error) {
        LogError("[Network] Cannot load the scene \"{}\": {}", name, error.what());
    }
    sceneLoad.reset();
    // Without the scene the client cannot report ready, so it gives up the connection.
    if (!scene)
        co_return Stop();

    // Objects despawned during the load have left empty entries, which are skipped.
    for (const Ref<Object>& object : std::exchange(carried, {}))
        if (object)
            object->MoveToScene(*scene);
    // Before the event, so that whatever its handlers send finds the client in the scene.
    WireWriter body;
    body.WriteUInt32(ticket);
    Post(MessageKind::SceneReady, body);
    manager.SceneLoadEnded.Raise(*scene);
}

void NetworkClient::Carry(NetworkObject& networked) {
    // Placed objects belong to their scene and go with it.
    if (manager.IsPlaced(networked))
        return;
    networked.GetObject().MakePersistent();
    carried.emplace_back(networked.GetObject());
}

}  // namespace engine
