#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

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
    /// Refreshes the objects whose timed conditions have their turn.
    void RefreshDue();
    /// Takes an ended connection from every object.
    void Forget(const Connection& connection);
    /// Stands for a scene's name in `ConnectionRecord::sceneId`, so that a connection is compared with an
    /// object by a number: the same for the same name, and 0 for none.
    int SceneId(const std::string& name);

private:
    /// What every connection is compared with, found once for all of them.
    struct Subject {
        const NetworkObject& object;
        int sceneId;      ///< As `SceneId` gives the name of the object's scene.
        bool everywhere;  ///< It is in the persistent scene, which every scene shares.
    };
    Subject SubjectOf(const NetworkObject& object);
    static bool ShouldObserve(const Subject& subject, const Connection& connection, bool observesNow);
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
    std::vector<const Connection*> candidateList;
    std::vector<Connection> distantList;
    std::unordered_map<std::string, int> sceneIds;
};

}  // namespace engine
