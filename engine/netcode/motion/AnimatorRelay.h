#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/netcode/Connection.h"
#include "engine/netcode/protocol/ConnectionRecord.h"

namespace engine {

class NetworkAnimator;

/// The server's relay of animators to their observers, tiered by distance as movement is. Within 15 m an
/// observer is sent every change as it comes. Further off, a message of settings alone is held back, and the
/// latest value of each setting is sent together every 0.1 s to 30 m and every 0.2 s beyond; anything else (a
/// trigger, a cross-fade, a state entered) goes to every observer at once, after what was held back for it.
/// Observers are placed by where they and the object stood after the last 0.2 s began, and everything held
/// back is sent before they are placed again, so that none misses a change by coming nearer meanwhile.
class AnimatorRelay {
public:
    enum class Tier : uint8_t { Close, Distant, Far };

    /// Sends what is due, and after every 0.2 s places the observers afresh. Runs before the frame's messages
    /// are received.
    void Tick(const std::vector<Connection>& connections);
    /// Counts the times that observers were placed.
    uint64_t Period() const { return period; }
    /// Where an observer is placed for an object that stood at `position` when they were. Asked for every
    /// observer of every message, and so worked out where it is asked.
    static Tier TierOf(const ConnectionRecord& observer, Vec3 position) {
        if (!observer.placedViewpoint)
            return Tier::Close;
        const Vec3 offset = *observer.placedViewpoint - position;
        const float distanceSquared = glm::dot(offset, offset);
        if (distanceSquared <= closeRange * closeRange)
            return Tier::Close;
        return distanceSquared <= farRange * farRange ? Tier::Distant : Tier::Far;
    }
    /// It holds something back, to be sent at the next tick.
    void Hold(const Ref<NetworkAnimator>& animator) { holding.push_back(animator); }

    /// Between the sendings to observers up to 30 m away.
    static constexpr double interval = 0.1;
    // The ranges of movement's tiers.
    static constexpr float closeRange = 15;
    static constexpr float farRange = 30;

private:
    std::vector<Ref<NetworkAnimator>> holding;
    int64_t lastTick = std::numeric_limits<int64_t>::min();
    uint64_t period = 0;
};

}  // namespace engine
