#include "game/ui/PlayerUIDisplay.h"

#include "engine/content/Registry.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/BillboardUIWorldSpace.h"

REGISTER_COMPONENT(PlayerUIDisplay);

void PlayerUIDisplay::Initialize() {
    if (IsServer() || IsOwner()) {
        Profile_Canvas->GetObject().Destroy();
        DestroyComponent();
        return;
    }
    const CharacterData& character = *Player()->CharacterData;
    Profile_Canvas->SetUpName(character.characterName);
    Profile_Canvas->SetUpLevel(character.GetPlayerLevelData().level);
}
