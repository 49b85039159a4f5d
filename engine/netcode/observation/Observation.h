#pragma once

#include <map>
#include <optional>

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

private:
    static bool ShouldObserve(const NetworkObject& object, const Connection& connection, bool observesNow);
    static void Hide(const NetworkObject& object, const Connection& connection);
    /// `message` is encoded when it is first needed, and then serves every new observer.
    void Show(NetworkObject& object, const Connection& connection, WireWriter& message) const;

    /// Everyone who might come to observe the object. Some of them are kept in `distant`.
    std::vector<const Connection*> Candidates(const NetworkObject& object, std::vector<Connection>& distant);
    const ConnectionGrid& Grid();

    const NetworkManager& manager;
    const std::map<int, Connection>& connections;
    ConnectionGrid grid;
    std::optional<uint64_t> gridFrame;
    uint64_t search = 0;
};

}  // namespace engine
