/*
 * Writes another player's name and level on the plate when the part is initialised; the server and
 * the owner drop the plate instead.
 */
#include "game/ui/PlayerUIDisplay.h"

#include "engine/content/Registry.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/ui/client/BillboardUIWorldSpace.h"

REGISTER_COMPONENT(PlayerUIDisplay);

void PlayerUIDisplay::Initialize() {
    if (IsServer() || IsOwner()) {
        Profile_Canvas->GetObject().Destroy();
        DestroyComponent();
        // The plate has just been destroyed, so it must not be filled below.
        return;
    }
    // An observer has no character record, only the synchronised values.
    const PlayerSyncVar& shared = *Player()->PlayerSyncVar;
    Profile_Canvas->SetUpName(shared.CharacterName.Get());
    Profile_Canvas->SetUpLevel(shared.CharacterLevel.Get());
}
