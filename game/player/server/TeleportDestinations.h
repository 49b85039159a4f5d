#pragma once

#include "game/core/Engine.h"

class PlayerComponents;

/// The places that an owner may ask the server to teleport the player to: those that the game itself sends a player
/// to, and no others, so that asking is no way round the movement bound.
namespace TeleportDestinations {

/// The client names such a place as the content does, so a request lands on it or close beside it.
inline constexpr float Tolerance = 1;

/// An unlocked landmark or a townsperson whose icon it shows on the map, the tutorial's teleport while the tutorial is
/// at that step, or the return place of the leash of the quest step under way.
bool Accounts(const PlayerComponents& player, Vec3 destination);

}  // namespace TeleportDestinations
