/*
 * Registers the component, whose methods are all in the header.
 */
#include "game/player/animation/PlayerAnimationEventsHelper.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(PlayerAnimationEventsHelper);
