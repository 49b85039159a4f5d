#pragma once

#include <algorithm>

namespace engine {

/// Allows a burst and then a steady rate of whatever a peer can set off.
class RateLimit {
public:
    RateLimit(double burst, double perSecond) : burst(burst), perSecond(perSecond), left(burst) {}

    bool Spend(double now) {
        left = std::min(burst, left + (now - lastAsked) * perSecond);
        lastAsked = now;
        if (left < 1)
            return false;
        --left;
        return true;
    }

private:
    double burst;
    double perSecond;
    double left;
    double lastAsked = 0;
};

}  // namespace engine
