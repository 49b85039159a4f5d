/*
 * Makes the player's call component known to the engine's registry.
 */
#include "game/net/PlayerRPCManager.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(PlayerRPCManager);
