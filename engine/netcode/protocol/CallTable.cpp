/*
 * Registers remote calls under numeric keys, and checks and sends them. AddCall stores an entry
 * that FindCall later retrieves by key. To send, BeginCall checks that the call may go and starts
 * the body with the object's header and the key; PostCall then routes the finished body by
 * direction. PostCall repeats none of the checks, so it relies on BeginCall having returned true.
 */
#include "engine/netcode/protocol/CallTable.h"

#include <unordered_map>

#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/protocol/ConnectionRecord.h"

namespace engine {
namespace {

std::unordered_map<uint32_t, CallEntry>& Calls() {
    // Built at first use, so calls can be added during static initialisation, whatever the order
    // of the source files.
    static std::unordered_map<uint32_t, CallEntry> calls;
    return calls;
}

// Returns null when the call may go, otherwise the reason for the log. The target matters only for
// ToTarget.
const char* Obstacle(const CallSpec& call, const NetworkComponent& sender, const Connection& target) {
    if (call.direction == CallDirection::ToServer) {
        if (!sender.IsClient() || !sender.IsSpawned())
            return "the client is not active";
        return call.right == Right::Anyone || sender.IsOwner() ? nullptr : "the caller is not the owner";
    }
    if (!sender.IsServer() || !sender.IsSpawned())
        return "the server is not active";
    if (call.direction == CallDirection::ToTarget && !sender.GetNetworkObject()->IsObservedBy(target))
        return "the target does not observe the object";
    return nullptr;
}

}  // namespace

uint32_t CallKey(const std::type_info& declaringClass, CallSpec call) {
    // Ids count up from the class's hash, wrapping at 32 bits: id 3 gives the hash plus 3.
    return NameKey(declaringClass.name()) + static_cast<uint32_t>(call.id);
}

const CallEntry& AddCall(const std::type_info& declaringClass, CallEntry entry) {
    entry.key = CallKey(declaringClass, entry.spec);
    const auto [place, added] = Calls().emplace(entry.key, entry);
    // A taken key leaves the first entry in place and throws, even if the same call is added
    // twice.
    if (!added)
        throw std::logic_error(fmt::format("the calls {} and {} have the same key", entry.name, place->second.name));
    // The reference survives later additions, since the map does not move its elements when it
    // grows.
    return place->second;
}

const CallEntry* FindCall(uint32_t key) {
    const auto found = Calls().find(key);
    return found == Calls().end() ? nullptr : &found->second;
}

bool BeginCall(const CallEntry& call, const NetworkComponent& sender, const Connection& target, WireWriter& body) {
    if (const char* obstacle = Obstacle(call.spec, sender, target)) {
        LogWarning("[Network] {} was not sent: {}.", call.name, obstacle);
        return false;
    }
    // Replaces whatever the body held; a refused call leaves it untouched.
    body = sender.GetNetworkObject()->BeginMessage();
    body.WriteUInt32(call.key);
    return true;
}

void PostCall(const CallEntry& call, const NetworkComponent& sender, const Connection& target, const WireWriter& body) {
    switch (call.spec.direction) {
    case CallDirection::ToServer:
        return Service<NetworkClient>().Post(MessageKind::Call, body);
    case CallDirection::ToTarget:
        return target.Record()->outbox.Post(MessageKind::Call, body);
    case CallDirection::ToObservers:
        return sender.GetNetworkObject()->PostToObservers(MessageKind::Call, body);
    }
}

}  // namespace engine
