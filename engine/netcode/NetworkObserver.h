#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/netcode/Connection.h"
#include "engine/scene/Component.h"

namespace engine {

/// A data asset that decides whether a connection observes a networked object.
class ObserverCondition : public Asset {
public:
    enum class Type {
        Normal,  ///< Asked when the object or the connection enters the scene.
        Timed,   ///< Also asked about twice a second.
    };

    /// `currentlyAdded` tells whether the connection observes the object now. It must change nothing.
    virtual bool ConditionMet(const Connection& connection, bool currentlyAdded) const = 0;
    virtual Type GetConditionType() const = 0;
    /// Each object works with its own copy.
    virtual std::shared_ptr<ObserverCondition> Clone() const = 0;

    /// Spares the server from asking about every connection: one that does not observe the object yet is
    /// asked about only if it owns an object within this distance, or is among the `DistantCandidates`.
    virtual float Reach() const { return std::numeric_limits<float>::infinity(); }
    virtual std::vector<Connection> DistantCandidates() const { return {}; }

    /// Distances within which the condition is met for sure: by a connection that has an object within `shown` of
    /// this one, or within `kept` if it observes it already. A condition that tells them lets the server settle
    /// such pairs itself, on its own threads, and ask it only about the rest.
    struct SureWithin {
        float shown;
        float kept;
    };
    virtual std::optional<SureWithin> MetWithin() const { return std::nullopt; }

protected:
    Ref<NetworkObject> GetNetworkObject() const { return networkObject; }

private:
    friend class NetworkObserver;

    Ref<NetworkObject> networkObject;
};

/// Narrows a networked object's observers, from everyone in its scene to those who meet all its
/// conditions. The owner always observes.
class NetworkObserver final : public Component {
public:
    std::vector<std::shared_ptr<ObserverCondition>> conditions;
    FIELDS(conditions)

private:
    friend class NetworkObject;

    /// Swaps the shared assets for copies of its own, once.
    void Bind(NetworkObject& object);

    bool bound = false;
};

}  // namespace engine
