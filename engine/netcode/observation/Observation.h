#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/observation/ConnectionGrid.h"
#include "engine/netcode/wire/WireWriter.h"

namespace engine {

class NetworkManager;

/// Keeps each spawned object's observers on the server, and tells a client when it gains or loses an object.
/// A connection observes what it owns, and what lies in its scene (or outside all scenes) and meets its conditions.
class Observation {
public:
    /// `connections` in the order of their ids.
    Observation(NetworkManager& manager, const std::vector<Connection>& connections)
        : manager(manager), connections(connections) {}

    void Refresh(NetworkObject& object);
    /// Looks at every object for one connection, whose scene has changed.
    void Refresh(const Connection& connection);
    /// Refreshes the objects whose timed conditions have their turn. What can be settled without asking the
    /// conditions is worked out first on the engine's threads; then each object's observers change in turn.
    void RefreshDue();
    /// Takes an ended connection from every object that it observes, visiting only those it was shown.
    void Forget(const Connection& connection);
    /// Objects visited by `Forget` so far: what departures have cost.
    size_t ForgetSteps() const { return forgetSteps; }
    /// Stands for a scene's name in `ConnectionRecord::sceneId`, so that a connection is compared with an
    /// object by a number: the same for the same name, and 0 for none.
    int SceneId(const std::string& name);

private:
    /// What the engine's threads settle for one object whose turn it is, each in a turn of its own.
    struct Turn {
        NetworkObject* object = nullptr;
        const ConnectionRecord* owner = nullptr;
        Vec3 position{0};
        int sceneId = 0;  ///< Of the object, as `Subject` tells it.
        bool everywhere = false;
        float reach = 0;       ///< Of the narrowest condition; infinite, and the threads find nothing.
        size_t firstSure = 0;  ///< Into `sureWithin`, one for each condition; none unless all tell them.
        size_t sureCount = 0;
        uint64_t stamp = 0;    ///< Marks, in the threads' own lists, the connections that it has looked at.
        bool settled = false;  ///< Found below; unless it is, the object is refreshed as though nothing had been.
        bool ownerObserves = false;
        /// The observers as they were, at `revision` of the object's, and those among them, by place, that are not
        /// kept for sure: to be asked about, or marked `dropped` (for another scene).
        std::vector<const ConnectionRecord*> observers;
        uint32_t revision = 0;
        std::vector<uint32_t> unsure;
        std::vector<const Connection*> near;  ///< Candidates from the grid, as `FindCandidates` would find them.
        /// Those of them who are new to the object, once each, in their order, active and in its scene; and which of
        /// them meet every condition for sure.
        std::vector<const Connection*> fresh;
        std::vector<uint8_t> freshSure;
    };
    static constexpr uint32_t dropped = 1u << 31;

    void Refresh(NetworkObject& object, const Turn* turn);
    /// Applies what the threads settled: only observers that may go and candidates that are new are visited.
    void Refresh(NetworkObject& object, const Turn& turn);
    /// Sets when the object is next due, where the search for those due reads it.
    void Schedule(NetworkObject& object, double next);
    /// Where each connection's objects are, as the conditions would measure them, for the threads to read; and,
    /// if asked, the grid built in the same walk, as `Grid` would build it. The connections are placed on the
    /// engine's threads, each share of them into lists of its own.
    void PlaceConnections(bool rebuildGrid);
    /// Places the connections from `first` to `end` into `placedShares[share]`. `alone` is for one of several threads:
    /// it gives up, false, at an object with a parent, whose pose may be worked out from others'.
    bool Place(size_t share, size_t first, size_t end, uint64_t moment, bool rebuildGrid, bool alone);
    /// `seen` is the thread's own, one for each placed connection.
    void Settle(Turn& turn, std::vector<uint64_t>& seen) const;
    bool Sure(const Turn& turn, const ConnectionRecord& connection, bool observesNow) const;

    /// What every connection is compared with, found once for all of them.
    struct Subject {
        const NetworkObject& object;
        int sceneId;      ///< As `SceneId` gives the name of the object's scene.
        bool everywhere;  ///< It is in the persistent scene, which every scene shares.
    };
    Subject SubjectOf(const NetworkObject& object);
    static bool ShouldObserve(const Subject& subject, const Connection& connection, bool observesNow);
    static void Hide(const NetworkObject& object, const Connection& connection);
    /// An object's spawn message, encoded when it is first needed and then sent to every new observer of it.
    struct SpawnMessage {
        WireWriter bytes;
        WireWriter part;  ///< Each part's state on its way into `bytes`.
    };
    /// The room kept from the last spawn message, emptied, so that writing one allocates nothing once the crowd has
    /// come. One lent inside another (from a condition's own spawn) starts empty; `Keep` takes it back.
    SpawnMessage LendSpawnMessage();
    void Keep(SpawnMessage&& message) { spawnMessage = std::move(message); }
    void Show(NetworkObject& object, const Connection& connection, SpawnMessage& message) const;

    /// Everyone who might come to observe the object. Some of them are kept in `distant`.
    void FindCandidates(const NetworkObject& object, std::vector<const Connection*>& candidates,
                        std::vector<Connection>& distant);
    /// Built at its first use in a frame, from where the connections' objects stand then.
    const ConnectionGrid& Grid();
    /// Adds the connection's objects to what the grid is built from.
    void Gather(const Connection& connection);

    NetworkManager& manager;
    const std::vector<Connection>& connections;
    ConnectionGrid grid;
    std::vector<ConnectionGrid::Placing> gridPlacings;
    std::optional<uint64_t> gridFrame;
    uint64_t search = 0;
    size_t forgetSteps = 0;
    std::vector<const Connection*> candidateList;
    std::vector<Connection> distantList;
    SpawnMessage spawnMessage;
    std::unordered_map<std::string, int> sceneIds;
    Ref<const Scene> lastScene;  ///< Of the last object looked at, and its id.
    int lastSceneId = 0;
    std::vector<Turn> turns;  ///< Kept with their lists from one frame to the next.
    std::vector<ObserverCondition::SureWithin> sureWithin;
    /// What each share of the connections placed: the places that their records point into, and their part of the grid.
    struct Placed {
        std::vector<Vec3> places;
        std::vector<ConnectionGrid::Placing> grid;
    };
    std::vector<Placed> placedShares;
    uint64_t placing = 0;  ///< Counts `PlaceConnections`, which stamps the records it placed.
    uint64_t stamps = 0;   ///< Given out to turns, never twice.
    std::vector<std::vector<uint64_t>> seenByChunk;
};

}  // namespace engine
