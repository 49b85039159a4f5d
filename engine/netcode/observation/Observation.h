#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/observation/ConnectionGrid.h"
#include "engine/netcode/wire/WireWriter.h"

namespace engine {

class NetworkManager;

/// Keeps each spawned object's observers on the server, and tells a client when it gains or loses an object.
/// A connection observes what it owns, and what lies in its scene (or outside all scenes) and meets its conditions.
class Observation {
public:
    Observation(const NetworkManager& manager, const std::map<int, Connection>& connections)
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
        Vec3 position{0};
        float reach = 0;       ///< Of the narrowest condition; infinite, and the threads find nothing.
        size_t firstSure = 0;  ///< Into `sureWithin`, one for each condition; none unless all tell them.
        size_t sureCount = 0;
        std::vector<const Connection*> near;  ///< Candidates from the grid, as `FindCandidates` would find them.
        std::vector<uint8_t> nearSure;        ///< Which of them meet every condition.
        std::vector<const ConnectionRecord*> observers;  ///< The observers as they were, and which of them still do.
        std::vector<uint8_t> observersSure;
    };

    void Refresh(NetworkObject& object, const Turn* turn);
    /// Where each connection's objects are, as the conditions would measure them, for the threads to read.
    void PlaceConnections();
    void Settle(Turn& turn) const;
    bool Sure(const Turn& turn, const ConnectionRecord& connection, bool observesNow) const;

    /// What every connection is compared with, found once for all of them.
    struct Subject {
        const NetworkObject& object;
        int sceneId;      ///< As `SceneId` gives the name of the object's scene.
        bool everywhere;  ///< It is in the persistent scene, which every scene shares.
    };
    Subject SubjectOf(const NetworkObject& object);
    /// `sure` tells that every condition has been found met already.
    static bool ShouldObserve(const Subject& subject, const Connection& connection, bool observesNow,
                              bool sure = false);
    static void Hide(const NetworkObject& object, const Connection& connection);
    /// `message` is encoded when it is first needed, and then serves every new observer.
    void Show(NetworkObject& object, const Connection& connection, WireWriter& message) const;

    /// Everyone who might come to observe the object. Some of them are kept in `distant`.
    void FindCandidates(const NetworkObject& object, std::vector<const Connection*>& candidates,
                        std::vector<Connection>& distant);
    const ConnectionGrid& Grid();

    const NetworkManager& manager;
    const std::map<int, Connection>& connections;
    ConnectionGrid grid;
    std::vector<ConnectionGrid::Placing> gridPlacings;
    std::optional<uint64_t> gridFrame;
    uint64_t search = 0;
    size_t forgetSteps = 0;
    std::vector<const Connection*> candidateList;
    std::vector<Connection> distantList;
    std::unordered_map<std::string, int> sceneIds;
    Ref<const Scene> lastScene;  ///< Of the last object looked at, and its id.
    int lastSceneId = 0;
    std::vector<Turn> turns;  ///< Kept with their lists from one frame to the next.
    std::vector<ObserverCondition::SureWithin> sureWithin;
    std::vector<Vec3> places;
    uint64_t placing = 0;  ///< Counts `PlaceConnections`, which stamps the records it placed.
};

}  // namespace engine
