#include "game/player/client/movement/QuickTurn.h"

#include <cmath>

#include "engine/base/Application.h"

namespace {

/// A quarter of what is left of the turn every sixtieth of a second.
constexpr float ShareLeftPerTick = 0.75f;
constexpr float TicksPerSecond = 60;

}  // namespace

QuickTurn::QuickTurn(const Object& body, Vec3 target) : facing(LookRotation(Flattened(target - body.Position()))) {}

bool QuickTurn::Step(Object& body) {
    if (elapsed > Seconds)
        return false;
    const float delta = Time().delta;
    elapsed += delta;
    const float share = 1 - std::pow(ShareLeftPerTick, delta * TicksPerSecond);
    body.SetRotation(elapsed > Seconds ? facing : Slerp(body.Rotation(), facing, share));
    return true;
}
