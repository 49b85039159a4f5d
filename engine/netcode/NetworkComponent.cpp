/*
 * Answers a component's questions about its spawn state, owner and id by asking its network
 * object, which is looked up once and remembered.
 */
#include "engine/netcode/NetworkComponent.h"

#include "engine/netcode/NetworkObject.h"

namespace engine {

Ref<NetworkObject> NetworkComponent::GetNetworkObject() const {
    // A search that found nothing is repeated at the next call.
    if (!networkObject)
        networkObject = GetComponentInParents<NetworkObject>();
    return networkObject;
}

bool NetworkComponent::IsSpawned() const {
    return GetNetworkObject() && networkObject->IsSpawned();
}

bool NetworkComponent::IsOwner() const {
    return GetNetworkObject() && networkObject->IsOwner();
}

Connection NetworkComponent::Owner() const {
    return GetNetworkObject() ? networkObject->Owner() : nullptr;
}

int NetworkComponent::ObjectId() const {
    return GetNetworkObject() ? networkObject->Id() : -1;
}

uint32_t NetworkComponent::Key() const {
    // Hashes the most derived class; 0 means not yet computed.
    if (key == 0)
        key = NameKey(typeid(*this).name());
    return key;
}

}  // namespace engine
