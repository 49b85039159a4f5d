/*
 * Registers the farming points part, whose whole behaviour is in its header.
 */
#include "game/player/PlayerFP.h"

#include "engine/content/Registry.h"
#include "engine/netcode/wire/Wire.h"

REGISTER_COMPONENT(PlayerFP);
