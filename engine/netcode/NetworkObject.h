#pragma once

#include <vector>

#include "engine/netcode/Connection.h"
#include "engine/netcode/protocol/Protocol.h"
#include "engine/netcode/transport/Transport.h"
#include "engine/netcode/wire/WireWriter.h"
#include "engine/scene/Component.h"

namespace engine {

class NetworkAnimator;
struct MotionSample;
class NetworkComponent;
class NetworkObserver;
class NetworkTransform;

/// What becomes of the server's instance when it is despawned.
enum class DespawnMode {
    Default,  ///< `Keep` for an object placed in a scene, else `Destroy`.
    Destroy,
    Keep,  ///< Deactivated, to be spawned again.
    Pool,  ///< Deactivated, for `NetworkServer::TakePooled`.
};

/// Makes an object one that the server can spawn on its clients. It is the root of a template, or is placed
/// in a scene: then the server spawns it once the scene has loaded, unless it is inactive, and a
/// client keeps it inactive while it does not observe it. Destroying it despawns it.
class NetworkObject final : public Component {
public:
    ~NetworkObject() override;

    DespawnMode despawnMode = DespawnMode::Default;
    FIELDS(despawnMode)

    bool IsSpawned() const { return id >= 0; }
    /// -1 while it is not spawned. Each spawn has a new one.
    int Id() const { return id; }
    /// Empty for an object without an owner. Both stay readable once it has been despawned.
    const Connection& Owner() const { return owner; }
    /// Whether this side is the client that owns it.
    bool IsOwner() const { return ownedHere; }

    /// On the server: the connections that have a copy of it.
    const std::vector<Connection>& Observers() const { return observers; }
    bool IsObservedBy(const Connection& connection) const;
    /// Changes whenever `Observers` does: a list made from them holds, for this life of the object, while this is
    /// what it was.
    uint32_t ObserversRevision() const { return observersRevision; }

    // The rest is for the networking framework.

    /// Components of the object's own description keep their index whatever is added or destroyed later.
    /// Any other has none, and is looked for by its class.
    static constexpr uint8_t noIndex = 0xFF;
    uint8_t IndexOf(const NetworkComponent& part) const;
    Ref<NetworkComponent> PartAt(uint8_t index) const;
    Ref<NetworkComponent> FindPart(const std::function<bool(NetworkComponent*)>& fits) const;

    /// Whether this side moves and animates it: its owner, or without one the server.
    bool IsDrivenHere() const;

    /// The start of a message about this object.
    WireWriter BeginMessage() const;
    /// The same start, for the object of that id, in a writer of one's own.
    static void StartMessage(WireWriter& writer, int id) { writer.WriteUInt16(static_cast<uint16_t>(id)); }
    void PostToObservers(MessageKind kind, const WireWriter& body) const;
    /// From the owner to the server, and from the server to every observer but the owner.
    void PostStream(MessageKind kind, const WireWriter& body, Channel channel) const;

private:
    friend class NetworkManager;
    friend class NetworkClient;
    friend class NetworkServer;
    friend class Observation;

    void OnCreate() override;
    void OnDestroy() override;

    /// Kept until the hierarchy below changes. A hook may change it, so hooks are run over a copy.
    const std::vector<Ref<NetworkComponent>>& Parts() const;
    void RunHooks(const std::vector<Ref<NetworkComponent>>& parts, void (NetworkComponent::*hook)(), int spawnId) const;

    void Register(int spawnId, const Connection& spawnOwner, bool isOwnedHere);
    void StartOnServer();
    void StartOnClient(WireReader& state);
    /// Runs the stop hooks, then unregisters.
    void Stop();
    /// Takes it from its observers and out of every table.
    void Unregister();

    /// Each part's state goes through `part` on its way into `writer`: a caller that keeps it from one object to the
    /// next writes without allocating.
    void WriteState(WireWriter& writer, WireWriter& part) const;
    /// Gives the components whose state was read.
    std::vector<Ref<NetworkComponent>> ReadState(WireReader& reader) const;
    void ReceiveValue(WireReader& reader) const;
    /// Hands a `Motion` or `Animation` message to its component.
    void ReceiveStream(MessageKind kind, WireReader& reader) const;
    /// Hands a sample of a `Motions` message to its transform.
    void ReceiveSample(const MotionSample& sample) const;
    /// The time of the newest sample that its transform has.
    uint16_t LatestSampleTime() const;
    Ref<NetworkComponent> PartWithKey(uint32_t key) const;

    int id = -1;
    bool ownedHere = false;
    bool stopping = false;
    std::vector<Ref<NetworkComponent>> indexedParts;
    mutable std::vector<Ref<NetworkComponent>> parts;
    mutable std::uint32_t partsStructure = 0;
    // What the server reads of the object for each movement sample and animator message from its owner, in one
    // cache line: the sender is checked against the owner, and the message goes on to one of the two parts.
    alignas(64) Connection owner;
    Ref<NetworkTransform> transform;
    Ref<NetworkAnimator> animator;

    void ObserversChanged() { ++observersRevision; }

    std::vector<Connection> observers;
    uint32_t observersRevision = 0;  ///< Counts the changes to `observers`.
    Ref<NetworkObserver> conditions;
    double nextObserverCheck = 0;
};

}  // namespace engine
