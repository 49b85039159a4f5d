/*
 * Registers the skill definition with the engine's content registry as an asset type.
 */
#include "game/combat/SkillScriptable.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(SkillScriptable);
