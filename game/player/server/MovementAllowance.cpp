/*
 * Keeps two budgets of metres, one for level and upward travel and one for descent, which refill
 * with time; a move must fit both, and a refused one spends neither.
 */
#include "game/player/server/MovementAllowance.h"

namespace {

float GroundRate(MovementAllowance::Pace pace) {
    return pace.fastest * MovementAllowance::Margin;
}

float DescentRate(MovementAllowance::Pace pace, float fallSeconds) {
    const float gathered = pace.fallAcceleration * (fallSeconds + MovementAllowance::FallHeadStartSeconds);
    return (pace.fastest + gathered) * MovementAllowance::Margin;
}

}  // namespace

void MovementAllowance::Start(double now, Pace pace) {
    savedUntil = levelSince = now;
    ground = GroundRate(pace) * SavedSeconds;
    descent = DescentRate(pace, 0) * SavedSeconds;
}

bool MovementAllowance::Take(Vec3 from, Vec3 to, double now, Pace pace) {
    Save(now, pace);
    const Vec3 step = to - from;
    // 3 m across and 4 m up costs 5 of `ground`; 3 across and 4 down costs 3 of `ground` and 4 of
    // `descent`.
    const float over = Length(Vec3(step.x, std::max(step.y, 0.0f), step.z));
    const float down = std::max(-step.y, 0.0f);
    if (over > ground || down > descent)
        return false;
    ground -= over;
    descent -= down;
    // Even a slight drop keeps the fall's clock running.
    if (down == 0)
        levelSince = now;
    return true;
}

void MovementAllowance::Save(double now, Pace pace) {
    const auto seconds = static_cast<float>(now - std::exchange(savedUntil, now));
    const float groundRate = GroundRate(pace);
    const float descentRate = DescentRate(pace, FallSeconds(now));
    // The cap follows the current pace, so slowing down trims earlier savings: at `fastest` 4 it
    // is 4 * 1.5 * 2 = 12 m.
    ground = std::min(ground + groundRate * seconds, groundRate * SavedSeconds);
    descent = std::min(descent + descentRate * seconds, descentRate * SavedSeconds);
}
