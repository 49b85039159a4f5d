#include "engine/netcode/motion/AnimatorRelay.h"

#include <cmath>

#include "engine/base/Application.h"
#include "engine/netcode/NetworkAnimator.h"

namespace engine {

void AnimatorRelay::Tick(const std::vector<Connection>& connections) {
    const auto tick = static_cast<int64_t>(std::floor(Time().now / interval));
    if (tick == lastTick)
        return;
    // A slow frame may pass over a tick, but never over the start of a period unnoticed.
    const bool newPeriod = lastTick == std::numeric_limits<int64_t>::min() || tick / 2 != lastTick / 2;
    lastTick = tick;
    for (const Ref<NetworkAnimator>& animator : std::exchange(holding, {}))
        if (animator)
            animator->SendHeld(newPeriod);
    if (!newPeriod)
        return;

    ++period;
    const uint64_t moment = Time().Moment();
    for (const Connection& connection : connections)
        connection.Record()->placedViewpoint = connection.Viewpoint(moment);
}

}  // namespace engine
