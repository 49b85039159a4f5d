#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/wire/Wire.h"

namespace engine {

/// The base of a networked component's members that the server writes and every observer receives.
/// A change is sent in order with the remote calls around it. A client's own write stays local.
class SyncValue {
public:
    SyncValue(const SyncValue&) = delete;
    SyncValue& operator=(const SyncValue&) = delete;

protected:
    enum class Request { WriteAll, ReadAll, AnnounceAll, ReadChange };
    /// One function in place of virtual ones, so that only the file that constructs the component
    /// needs the whole of the value's type and compiles its wire form.
    using Handler = void (*)(SyncValue& self, Request request, WireWriter* writer, WireReader* reader);

    SyncValue(NetworkComponent* owner, Handler handler);
    ~SyncValue() = default;

    NetworkComponent& OwningComponent() const { return owner; }
    /// Writes the value's address, or answers false if there is nobody to tell.
    bool BeginChange(WireWriter& body) const;
    void PostChange(const WireWriter& body) const;

private:
    friend class NetworkObject;

    NetworkComponent& owner;
    Handler handler;
    uint8_t index;
};

}  // namespace engine
