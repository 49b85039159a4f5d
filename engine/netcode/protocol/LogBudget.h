#pragma once

#include <algorithm>

namespace engine {

/// Allows a burst of log lines and then a trickle, so that a peer cannot fill the log.
class LogBudget {
public:
    LogBudget(double burst, double perSecond) : burst(burst), perSecond(perSecond), left(burst) {}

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
