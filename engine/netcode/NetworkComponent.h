#pragma once

#include <vector>

#include "engine/netcode/Connection.h"
#include "engine/netcode/RemoteCall.h"
#include "engine/scene/Component.h"

namespace engine {

class SyncValue;

/// A component that can declare remote calls and synchronised values. It belongs to the `NetworkObject`
/// on or above its object, which has at most one of each class that does so. Each side may add and destroy
/// them as it likes; one added after the object has started gets no start hook.
class NetworkComponent : public Component {
public:
    /// Empty if there is none.
    Ref<NetworkObject> GetNetworkObject() const;

    /// Which side this program is.
    bool IsServer() const { return App().IsServer(); }
    bool IsClient() const { return !IsServer(); }
    /// Whether its object has started on this side, and has not stopped.
    bool IsSpawned() const;
    /// Whether this side is the client that owns the object.
    bool IsOwner() const;
    /// Empty for an object without an owner. Both stay readable once the object has been despawned.
    Connection Owner() const;
    /// -1 while it is not spawned.
    int ObjectId() const;

protected:
    /// Runs at each spawn, before any client hears of the object.
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}

    // Each time a client comes to observe the object: `OnStartClient`, then on the owner `OnStartOwner`, then
    // all synchronised values arrive, then their callbacks run, and only then any remote call.
    virtual void OnStartClient() {}
    virtual void OnStartOwner() {}
    virtual void OnStopClient() {}

    /// What a new observer needs to know besides the synchronised values.
    virtual void WriteState(WireWriter&) {}
    virtual void ReadState(WireReader&) {}

private:
    friend class NetworkObject;
    friend class SyncValue;

    /// Names it among its object's components.
    uint32_t Key() const;

    mutable Ref<NetworkObject> networkObject;
    mutable uint32_t key = 0;
    std::vector<SyncValue*> syncValues;  // Its own members, in the order of declaration.
};

}  // namespace engine
