/*
 * Replaces an object's shared condition assets with clones tied to it, once however often it is
 * spawned.
 */
#include "engine/netcode/NetworkObserver.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"

namespace engine {

REGISTER_COMPONENT(NetworkObserver);

void NetworkObserver::Bind(NetworkObject& object) {
    if (std::exchange(bound, true))
        return;
    // Empty slots go first, as `Clone` is called on each entry.
    std::erase(conditions, nullptr);
    for (std::shared_ptr<ObserverCondition>& condition : conditions) {
        condition = condition->Clone();
        condition->networkObject = object;
    }
}

}  // namespace engine
