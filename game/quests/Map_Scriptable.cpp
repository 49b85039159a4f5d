/*
 * Makes the landmark asset type known to the content registry.
 */
#include "game/quests/Map_Scriptable.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(Map_Scriptable);
