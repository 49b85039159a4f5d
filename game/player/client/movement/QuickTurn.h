#pragma once

#include "engine/base/Math.h"
#include "game/core/Engine.h"

/// The player's short turn towards what it is about to strike or gather. It is paced by the clock, not by frames:
/// the share of the turn left after a given time is the same at any frame rate, and the last step faces it exactly.
class QuickTurn {
public:
    static constexpr float Seconds = 0.25f;

    /// Towards `target`, whatever the difference in height.
    QuickTurn(const Object& body, Vec3 target);

    /// Turns the body for this frame; false once the turn is over, a frame after its last step.
    bool Step(Object& body);

private:
    Quat facing;
    float elapsed = 0;
};
