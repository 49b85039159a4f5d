#pragma once

#include "game/core/Engine.h"

class PlayerComponents;

/// Where the server sets a player down, at a spawn or a revival, so that nobody appears inside another player or
/// inside something solid. A place that is free is kept exactly; only a taken one gives way to the nearest free
/// ground round it.
namespace StandingRoom {

/// Feet at `feet`, with the body of a player upright above them. `self` is the player being placed, if it exists yet.
bool IsFree(Vec3 feet, const PlayerComponents* self);
/// `wanted` when it is free; otherwise the nearest free ground within a few metres, or `wanted` if there is none.
Vec3 Near(Vec3 wanted, const PlayerComponents* self);

}  // namespace StandingRoom
