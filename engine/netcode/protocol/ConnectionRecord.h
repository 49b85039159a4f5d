#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/netcode/Connection.h"
#include "engine/netcode/protocol/Outbox.h"
#include "engine/netcode/protocol/RateLimit.h"

namespace engine {

class Object;

/// What all copies of a `Connection` share.
struct ConnectionRecord {
    explicit ConnectionRecord(int clientId) : id(clientId) {}

    /// Takes down what the viewpoint is read from, and has it read afresh.
    void ObjectsChanged();
    /// The node of the first of `objects`, if it lives.
    const Object* ViewpointNode() const { return viewpointLife.IsAlive() ? viewpointNode : nullptr; }
    /// Works out `viewpoint` at `moment`, as `Connection::Viewpoint` tells it. `alone` is for one of several threads,
    /// each placing connections of its own: a node with a parent, whose pose may be worked out from others', is then
    /// left alone and the answer is false.
    bool TakeViewpoint(uint64_t moment, bool alone);

    int id;
    std::string address;
    bool active = true;
    /// Whoever changes it calls `ObjectsChanged`.
    std::vector<Ref<NetworkObject>> objects;
    // What the relay of movement reads of each observer of every sample, in one cache line, with what the viewpoint
    // is read from.
    alignas(64) std::optional<Vec3> viewpoint;  ///< As `Connection::Viewpoint` tells it.
    static constexpr uint64_t never = std::numeric_limits<uint64_t>::max();
    uint64_t viewpointMoment = never;
    /// The node of the first of `objects` and that object's life: every connection's viewpoint is worked out
    /// several times a frame, and going through the list and the component would cost two more cache lines.
    const Object* viewpointNode = nullptr;
    Lifetime viewpointLife;
    /// The last flush of the relay of movement that it was among the connections of, and its slot there.
    uint64_t relayRun = 0;
    uint32_t relaySlot = 0;
    // Beside the outbox, since every animator's message to an observer is measured from the one and goes into the
    // other.
    /// The viewpoint when animators' observers were last placed: none until they first were, and until then it
    /// is sent every change.
    alignas(64) std::optional<Vec3> placedViewpoint;
    Outbox outbox;

    // The rest is the server's.
    PeerId peer = 0;
    bool ended = false;        ///< Its stop event has been raised.
    std::string scene;         ///< The scene that the client has loaded, and observes.
    std::string awaitedScene;  ///< The one that it has been told to load.
    uint32_t sceneTicket = 0;  ///< Tells the answer to the last such order from earlier ones.
    // What the refresh of observers reads of every observer of an object, in one cache line.
    alignas(64) uint64_t lastSearch = 0;  ///< The search for observers that last looked at it.
    int sceneId = 0;  ///< `scene` as the observers compare it; beside `lastSearch`, which they also touch.
    // Where its objects are, among the places that the refresh of observers took down with the stamp given;
    // `placeCount` is `unplaced` where they cannot all be told.
    static constexpr uint32_t unplaced = std::numeric_limits<uint32_t>::max();
    uint32_t firstPlace = 0;
    uint32_t placeCount = unplaced;
    uint64_t placing = 0;
    uint32_t placeIndex = 0;  ///< Its place in the order of all connections at that stamp.
    uint32_t placeShare = 0;  ///< The share of the connections whose places hold its own.
    // The objects it has been shown, some since hidden or gone, so that its leaving touches only those; tidied
    // once it has grown to twice what it held at the last tidying.
    std::vector<Ref<NetworkObject>> shown;
    size_t shownTidied = 0;
    bool introduced = false;
    RateLimit logBudget{100, 1};
};

}  // namespace engine
