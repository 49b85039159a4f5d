/*
 * Keeps what both sides share: the spawned objects by id, the objects placed in each scene, and
 * transports that outlive their connection. An object's index in its scene's list is its `place`
 * in an `ObjectOrigin`, by which a client finds its own copy, so both sides must list a scene in
 * the same order. `AdoptScene` has to see a scene before `OriginOf` or `FindPlaced` can answer for
 * it.
 */
#include "engine/netcode/NetworkManager.h"

#include <limits>

#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/protocol/Protocol.h"
#include "engine/netcode/protocol/SpawnHeader.h"
#include "engine/netcode/transport/UdpTransport.h"
#include "engine/scene/World.h"

namespace engine {

bool IsServerRunning() {
    // The side is tested first, so that a client never asks for the server's service.
    return App().IsServer() && Service<NetworkServer>().State() == ConnectionState::Started;
}

bool IsClientConnected() {
    return !App().IsServer() && Service<NetworkClient>().State() == ConnectionState::Started;
}

bool RequireServer(std::string_view operation) {
    if (!IsServerRunning())
        LogWarning("[Network] {} did nothing: the server is not active.", operation);
    return IsServerRunning();
}

bool RequireClient(std::string_view operation) {
    if (!IsClientConnected())
        LogWarning("[Network] {} did nothing: the client is not active.", operation);
    return IsClientConnected();
}

NetworkManager::NetworkManager() : makeTransport(&MakeUdpTransport) {
    World& world = Service<World>();
    // `SceneBuilt` tells only of later scenes, so those already there are adopted by hand.
    for (const Ref<Scene>& scene : world.Scenes())
        AdoptScene(*scene);
    world.SceneBuilt.Add(this, &NetworkManager::AdoptScene);
    App().AddSystem(Phase::Send, [this] { RunLingering(); }, "lingering");
}

NetworkManager::~NetworkManager() = default;

Ref<NetworkObject> NetworkManager::FindObject(int id) const {
    // Ordinary ids are answered from the table alone. With 10 slots, id 7 reads slot 7 and id 12
    // is unknown without a search; only ids outside 0 to `noObjectId` - 1 go to the map.
    if (id >= 0 && id < std::ssize(byId))
        return byId[static_cast<size_t>(id)];
    if (id >= 0 && id < noObjectId)
        return nullptr;
    const auto found = spawned.find(id);
    return found == spawned.end() ? nullptr : found->second;
}

void NetworkManager::Index(int id, NetworkObject& object) {
    spawned[id] = &object;
    if (id < 0 || id >= noObjectId)
        return;
    // Grows both tables together, as they share their index. Id 9 on 4 slots makes 10, and the
    // skipped slots 4 to 8 stay empty, with a check time that never comes.
    if (id >= std::ssize(byId)) {
        byId.resize(static_cast<size_t>(id) + 1);
        observerCheckById.resize(byId.size(), std::numeric_limits<double>::infinity());
    }
    byId[static_cast<size_t>(id)] = &object;
    observerCheckById[static_cast<size_t>(id)] = object.nextObserverCheck;
}

void NetworkManager::Unindex(int id) {
    spawned.erase(id);
    if (id >= 0 && id < std::ssize(byId)) {
        // The slot is emptied, not removed, so that other ids keep their index.
        byId[static_cast<size_t>(id)] = nullptr;
        observerCheckById[static_cast<size_t>(id)] = std::numeric_limits<double>::infinity();
    }
}

// Returns a copy, so a caller may spawn or despawn while it walks the list.
std::vector<Ref<NetworkObject>> NetworkManager::SpawnedObjects() const {
    std::vector<Ref<NetworkObject>> objects;
    for (const auto& [id, object] : spawned)
        if (object)
            objects.push_back(object);
    return objects;
}

void NetworkManager::AdoptScene(Scene& scene) {
    // Starts an empty list, so a scene built again under the same name replaces its former
    // entries.
    std::vector<Placed>& placed = placedByScene[scene.Name()] = {};
    for (const Ref<Object>& root : scene.Roots()) {
        // Inactive objects count too, or the places after them would shift.
        for (const Ref<NetworkObject>& networked : root->GetComponentsInChildren<NetworkObject>(Inactive::Include)) {
            Object& object = networked->GetObject();
            // Only objects that came with the scene have a source and no template path.
            if (!object.source || !object.templatePath.empty())
                continue;
            placed.push_back({networked, object.source});
            if (App().IsServer())
                newlyPlaced.push_back(networked);
            else
                object.SetActive(false);
        }
    }
}

std::optional<ObjectOrigin> NetworkManager::OriginOf(const NetworkObject& networked) const {
    const Object& object = networked.GetObject();
    if (!object.templatePath.empty())
        return ObjectOrigin{ObjectOrigin::Kind::Template, object.templatePath};

    for (const auto& [scene, placed] : placedByScene) {
        // A copy shares its original's source, so the source finds the entry and identity tells
        // the two apart. A match on the third entry gives place 2.
        const auto found = std::ranges::find(placed, object.source, &Placed::source);
        if (found != placed.end()) {
            const auto kind =
                found->object == &networked ? ObjectOrigin::Kind::Placed : ObjectOrigin::Kind::CopyOfPlaced;
            return ObjectOrigin{kind, scene, static_cast<int>(found - placed.begin())};
        }
    }
    return std::nullopt;
}

bool NetworkManager::IsPlaced(const NetworkObject& object) const {
    const std::optional<ObjectOrigin> origin = OriginOf(object);
    return origin && origin->kind == ObjectOrigin::Kind::Placed;
}

Ref<NetworkObject> NetworkManager::FindPlaced(const ObjectOrigin& origin) const {
    const auto scene = placedByScene.find(origin.name);
    // The origin may come from a message, so its scene and place are checked before use.
    if (scene == placedByScene.end() || origin.place < 0 || origin.place >= std::ssize(scene->second))
        return nullptr;
    return scene->second[static_cast<size_t>(origin.place)].object;
}

// Keeps a closed connection's transport for up to 3 seconds so that its last messages can still go
// out: handed over at 10, it is dropped once the clock passes 13.
void NetworkManager::Linger(std::unique_ptr<Transport> transport) {
    constexpr double patience = 3;
    transport->Flush();
    // By the wire's clock: a test's runs far ahead of the network's own thread.
    const double until = transport->Now() + patience;
    lingering.push_back({std::move(transport), until});
}

void NetworkManager::RunLingering() {
    std::erase_if(lingering, [](const Lingering& ended) {
        // Events are read and thrown away, as their connection has already ended. The transport
        // goes when its last peer does, or when its time is up.
        while (ended.transport->Receive()) {
        }
        return !ended.transport->HasPeers() || ended.transport->Now() > ended.until;
    });
}

}  // namespace engine
