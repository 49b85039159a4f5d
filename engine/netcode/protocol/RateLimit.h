#pragma once

#include <algorithm>

namespace engine {

/// Allows a burst and then a steady rate of whatever a peer can set off.
class RateLimit {
public:
    RateLimit(double burst, double perSecond) : burst(burst), perSecond(perSecond), left(burst) {}

    bool Spend(double now) {
        SaveUpTo(now);
        if (left < 1)
            return false;
        --left;
        return true;
    }

    /// From `now` on, allows another burst and rate. What was saved up until then stays, up to the new burst, so
    /// that changing back and forth gains nothing.
    void Change(double now, double newBurst, double newPerSecond) {
        if (newBurst == burst && newPerSecond == perSecond)
            return;
        SaveUpTo(now);
        burst = newBurst;
        perSecond = newPerSecond;
        left = std::min(left, burst);
    }

private:
    void SaveUpTo(double now) {
        left = std::min(burst, left + (now - lastAsked) * perSecond);
        lastAsked = now;
    }

    double burst;
    double perSecond;
    double left;
    double lastAsked = 0;
};

}  // namespace engine
