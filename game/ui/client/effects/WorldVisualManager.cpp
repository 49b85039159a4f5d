/*
 * Pairs the background blur with an invisibility request sent through the local player's RPC, the
 * request going first both ways; a local player must exist when SetBlur is called.
 */
#include "game/ui/client/effects/WorldVisualManager.h"

#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/HUD_Managers.h"

REGISTER_COMPONENT(WorldVisualManager);

void WorldVisualManager::SetBlur(bool isBlur) {
    if (isBlur) {
        LocalPlayer()->RPC->RequestActiveInvisibleMode();
        HUD_Managers::Instance()->EnableBlurBackGround();
    } else {
        LocalPlayer()->RPC->RequestInactiveInvisibleMode();
        HUD_Managers::Instance()->DisableBlurBackGround();
    }
}
