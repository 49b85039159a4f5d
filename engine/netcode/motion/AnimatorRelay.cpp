#include "engine/netcode/motion/AnimatorRelay.h"

#include <cmath>

#include "engine/base/Application.h"
#include "engine/base/WorkerPool.h"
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
    // Each connection's own record is all that placing it writes, so the engine's threads share them out.
    const uint64_t moment = Time().Moment();
    WorkerPool& workers = App().Workers();
    const size_t count = connections.size();
    const size_t shares = workers.ChunksOf(count, 4);
    workers.RunOrLeave(shares, [&](size_t share, bool alone) {
        for (size_t i = share * count / shares, end = (share + 1) * count / shares; i < end; ++i) {
            ConnectionRecord& record = *connections[i].Record();
            if (!record.TakeViewpoint(moment, alone))
                return false;
            record.placedViewpoint = record.viewpoint;
        }
        return true;
    });
}

}  // namespace engine
