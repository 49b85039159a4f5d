/*
 * Registers the two map components, whose code is all in the header.
 */
#include "game/quests/client/map/UI_Map_PopUp.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(UI_Map_PopUp);
REGISTER_COMPONENT(PinKindButton);
