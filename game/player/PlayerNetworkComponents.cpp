/*
 * Gathers a player's combat, buff, element and outfit parts, and adds the quest, NPC, quest board
 * and chest parts to the object and its hub. `PrepareComponents` has to run before
 * `ServerInitialized`, which uses both the gathered references and the added quest parts. Another
 * player's object on a client takes `ObserverInitialized` instead.
 */
#include "game/player/PlayerNetworkComponents.h"

#include "engine/content/Registry.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/PlayerElemental.h"
#include "game/creatures/CharacterNPC.h"
#include "game/items/CharacterChest.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/progression/PlayerBuffs.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/CharacterQuestBoard.h"

REGISTER_COMPONENT(PlayerNetworkComponents);

void PlayerNetworkComponents::FindParts() {
    Combat = GetComponent<PlayerCombatManagers>();
    Buff = GetComponent<PlayerBuffs>();
    Element = GetComponent<PlayerElemental>();
    Outfits = GetComponent<PlayerOutfits>();
}

void PlayerNetworkComponents::PrepareComponents() {
    FindParts();
    PlayerComponents& player = *Player();
    player.CharacterQuest = AddComponent<CharacterQuest>();
    player.CharacterNPC = AddComponent<CharacterNPC>();
    player.CharacterQuestBoard = AddComponent<CharacterQuestBoard>();
    player.CharacterChest = AddComponent<CharacterChest>();
}

void PlayerNetworkComponents::ServerInitialized() {
    Combat->IsDie = false;
    Combat->_deathExpPenalty = 0.05f;
    Buff->ServerInitialized();
    Player()->CharacterQuest->InitServer();
    Player()->CharacterQuestBoard->InitServer();
}

// The lookup comes first because the buff part is removed through the reference it sets. None of
// the parts that `PrepareComponents` adds are added here.
void PlayerNetworkComponents::ObserverInitialized() {
    FindParts();
    Buff->DestroyComponent();
}
