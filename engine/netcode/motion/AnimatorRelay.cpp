#include "engine/netcode/motion/AnimatorRelay.h"

#include <cmath>

#include "engine/base/Application.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/protocol/ConnectionRecord.h"

namespace engine {
namespace {

// The ranges of movement's tiers.
constexpr float closeRange = 15;
constexpr float farRange = 30;

}  // namespace

void AnimatorRelay::Tick(const std::map<int, Connection>& connections) {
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
    for (const auto& [id, connection] : connections)
        connection.Record()->placedViewpoint = connection.Viewpoint(moment);
}

AnimatorRelay::Tier AnimatorRelay::TierOf(const ConnectionRecord& observer, Vec3 position) {
    if (!observer.placedViewpoint)
        return Tier::Close;
    const Vec3 offset = *observer.placedViewpoint - position;
    const float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared <= closeRange * closeRange)
        return Tier::Close;
    return distanceSquared <= farRange * farRange ? Tier::Distant : Tier::Far;
}

}  // namespace engine
