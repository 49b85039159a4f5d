#pragma once

#include <typeinfo>

#include "engine/netcode/RemoteCall.h"

namespace engine {

class NetworkComponent;
class WireReader;
class WireWriter;

/// One remote call of the program. Its key is made of its class and its id, so it reaches its component
/// whatever other components each side has given the object.
struct CallEntry {
    const char* name;
    CallSpec spec;
    bool (*fits)(NetworkComponent* component);
    void (*receive)(NetworkComponent& receiver, WireReader& reader, const Connection& caller);
    uint32_t key = 0;
};

uint32_t CallKey(const std::type_info& declaringClass, CallSpec call);

// The table is filled before main() and never changes afterwards.
const CallEntry& AddCall(const std::type_info& declaringClass, CallEntry entry);
const CallEntry* FindCall(uint32_t key);

/// Writes the call's address, or warns and answers false if it may not be sent from here.
bool BeginCall(const CallEntry& call, const NetworkComponent& sender, const Connection& target, WireWriter& body);
void PostCall(const CallEntry& call, const NetworkComponent& sender, const Connection& target, const WireWriter& body);

}  // namespace engine
