/*
 * Registers each synchronised value with its component and addresses its changes to the object's
 * observers.
 */
#include "engine/netcode/SyncValue.h"

#include "engine/netcode/NetworkObject.h"

namespace engine {

// The index is the list's length before this value joins it: the third one constructed gets 2.
SyncValue::SyncValue(NetworkComponent* owner, Handler handler)
    : owner(*owner), handler(handler), index(static_cast<uint8_t>(owner->syncValues.size())) {
    owner->syncValues.push_back(this);
}

bool SyncValue::BeginChange(WireWriter& body) const {
    const Ref<NetworkObject> object = owner.GetNetworkObject();
    if (!object || object->Observers().empty())
        return false;
    body = object->BeginMessage();
    body.WriteUInt32(owner.Key());
    body.WriteByte(index);
    return true;
}

// Needs a BeginChange that returned true, as the object is not checked again here.
void SyncValue::PostChange(const WireWriter& body) const {
    owner.GetNetworkObject()->PostToObservers(MessageKind::Value, body);
}

}  // namespace engine
