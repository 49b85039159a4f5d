#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/netcode/transport/Transport.h"

namespace engine {

class DataNode;
class NetworkObject;
struct ObjectOrigin;
class Scene;

/// Whether this program's server has started; false on a client.
bool IsServerRunning();
/// Whether this program's client is connected; false on a server.
bool IsClientConnected();
/// The same questions for an operation that needs a yes: a no is logged as a warning.
bool RequireServer(std::string_view operation);
bool RequireClient(std::string_view operation);

/// The service that holds what `NetworkServer` and `NetworkClient` have in common: the spawned
/// objects, those placed in scenes, the scene events and the choice of transport.
class NetworkManager final : public Referent {
public:
    NetworkManager();
    ~NetworkManager() override;

    /// Makes the transport of each session: UDP, unless a test puts another here.
    std::function<std::unique_ptr<Transport>()> makeTransport;

    /// The spawned object of that id; on a client, only while it is observed.
    Ref<NetworkObject> FindObject(int id) const;
    /// A copy, in the order of their ids.
    std::vector<Ref<NetworkObject>> SpawnedObjects() const;

    // Raised on both sides for each scene that `NetworkServer::LoadScene` asks for.
    Event<const std::string&> SceneLoadStarted;
    Event<float> SceneLoadProgressed;
    Event<Scene&> SceneLoadEnded;

private:
    friend class NetworkClient;
    friend class NetworkObject;
    friend class NetworkServer;
    friend class Observation;

    struct Placed {
        Ref<NetworkObject> object;
        std::shared_ptr<const DataNode> source;
    };
    struct Lingering {
        std::unique_ptr<Transport> transport;
        double until;
    };

    /// Enters or takes out a spawned object under its id.
    void Index(int id, NetworkObject& object);
    void Unindex(int id);

    void AdoptScene(Scene& scene);
    std::optional<ObjectOrigin> OriginOf(const NetworkObject& object) const;
    bool IsPlaced(const NetworkObject& object) const;
    Ref<NetworkObject> FindPlaced(const ObjectOrigin& origin) const;

    /// Keeps the transport of an ended session running for a moment, so that its last words arrive.
    void Linger(std::unique_ptr<Transport> transport);
    void RunLingering();

    std::map<int, Ref<NetworkObject>> spawned;
    /// The same objects by their id, for a look-up with each message; ids from the wire all fit.
    std::vector<Ref<NetworkObject>> byId;
    /// Beside `byId`, each object's `nextObserverCheck` (infinite for a free id), so that the refresh of observers
    /// finds those due without visiting the rest.
    std::vector<double> observerCheckById;
    std::map<std::string, std::vector<Placed>> placedByScene;
    std::vector<Ref<NetworkObject>> newlyPlaced;  // For the server to spawn.
    std::vector<Lingering> lingering;
};

}  // namespace engine
