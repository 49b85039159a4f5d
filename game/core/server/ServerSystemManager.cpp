/*
 * Creates the server's game services as components of one object and keeps the tables that find a
 * player by connection and a monster by id. Initialized sets the service references, so it has to
 * run before other code reaches a service through this object. Registering and deregistering keep
 * the tables current for the find methods. The monster calls first require to be on the server and
 * otherwise change nothing.
 */
#include "game/core/server/ServerSystemManager.h"

#include "engine/netcode/NetworkManager.h"
#include "game/combat/server/ServerCombat.h"
#include "game/combat/server/ServerElemental.h"
#include "game/combat/server/ServerSkill.h"
#include "game/creatures/server/ServerNPC.h"
#include "game/items/server/ServerChest.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/ServerOutfits.h"
#include "game/progression/server/ServerBuff.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/server/ServerMap.h"
#include "game/quests/server/ServerQuest.h"
#include "game/quests/server/ServerQuestBoard.h"
#include "game/trade/server/ServerBlacksmith.h"
#include "game/trade/server/ServerMaeketplace.h"
#include "game/trade/server/ServerShop.h"

void ServerSystemManager::Initialized() {
    Inventory = AddComponent<ServerInventory>();
    Shop = AddComponent<ServerShop>();
    Blacksmith = AddComponent<ServerBlacksmith>();
    Combat = AddComponent<ServerCombat>();
    Status = AddComponent<ServerStatus>();
    Outfits = AddComponent<ServerOutfits>();
    Proficiency = AddComponent<ServerProficiency>();
    Quest = AddComponent<ServerQuest>();
    Skill = AddComponent<ServerSkill>();
    Buff = AddComponent<ServerBuff>();
    Level = AddComponent<ServerLevel>();
    Map = AddComponent<ServerMap>();
    QuestBoard = AddComponent<ServerQuestBoard>();
    NPC = AddComponent<ServerNPC>();
    Chest = AddComponent<ServerChest>();
    Elemental = AddComponent<ServerElemental>();
    Marketplace = AddComponent<ServerMaeketplace>();
    // Called after all the services have been added, so the calculation can rely on their
    // references being set.
    Level->ServerPrecalculateXp();
}

void ServerSystemManager::RegisteredPlayer(const Connection& conn, Ref<PlayerComponents> player) {
    // Assigning through the key lets a connection that registers again replace its old player.
    PlayersDictionary[conn] = player;
}

void ServerSystemManager::DeregisteredPlayer(const Connection& conn) {
    PlayersDictionary.erase(conn);
}

void ServerSystemManager::RegisteredMonster(const std::string& id, Ref<IMonster> monster) {
    if (RequireServer("RegisteredMonster"))
        MonsterDictionaryDictionary[id] = monster;
}

void ServerSystemManager::DeregisteredMonster(const std::string& id) {
    // An id that is not registered is ignored.
    if (RequireServer("DeregisteredMonster"))
        MonsterDictionaryDictionary.erase(id);
}

Ref<IMonster> ServerSystemManager::FindMonster(const std::string& id) const {
    // Uses find because the square brackets would insert an empty entry for an unknown id, which a
    // const method cannot do.
    const auto found = MonsterDictionaryDictionary.find(id);
    return found == MonsterDictionaryDictionary.end() ? nullptr : found->second;
}
