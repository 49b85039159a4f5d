/*
 * Receives the whole character on its owner's client and loads it between two steps of the
 * client's game managers.
 */
#include "engine/netcode/RemoteCallBody.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/BaseProficiency.h"
#include "game/progression/StatBase.h"
#include "game/quests/Quest.h"

TARGET_BODY(PlayerRPCManager, TargetReceiveCharacterDatafromServerData, const CharacterStruct& characterdata) {
    const auto managers = LocalClientGameManagers::Instance();
    managers->InitializedGame();
    Player()->CharacterData->LocalClientLoadData(characterdata);
    // Comes last, when the character's stats, items, skills and quests have been copied.
    managers->InitializedPlayer();
}
