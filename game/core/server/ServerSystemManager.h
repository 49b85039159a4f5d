#pragma once

#include <unordered_map>

#include "engine/netcode/Connection.h"
#include "game/core/Singleton.h"

class IMonster;
class PlayerComponents;
class ServerBlacksmith;
class ServerBuff;
class ServerChest;
class ServerCombat;
class ServerElemental;
class ServerInventory;
class ServerLevel;
class ServerMaeketplace;
class ServerMap;
class ServerNPC;
class ServerOutfits;
class ServerProficiency;
class ServerQuest;
class ServerQuestBoard;
class ServerShop;
class ServerSkill;
class ServerStatus;

/// The server's registry of the players and monsters in the world, and the owner of its services.
class ServerSystemManager : public Singleton<ServerSystemManager> {
public:
    OrderedMap<Connection, Ref<PlayerComponents>> PlayersDictionary;
    std::unordered_map<std::string, Ref<IMonster>> MonsterDictionaryDictionary;

    Ref<ServerInventory> Inventory;
    Ref<ServerShop> Shop;
    Ref<ServerBlacksmith> Blacksmith;
    Ref<ServerStatus> Status;
    Ref<ServerCombat> Combat;
    Ref<ServerOutfits> Outfits;
    Ref<ServerProficiency> Proficiency;
    Ref<ServerQuest> Quest;
    Ref<ServerQuestBoard> QuestBoard;
    Ref<ServerNPC> NPC;
    Ref<ServerChest> Chest;
    Ref<ServerElemental> Elemental;
    Ref<ServerLevel> Level;
    Ref<ServerSkill> Skill;
    Ref<ServerBuff> Buff;
    Ref<ServerMap> Map;
    Ref<ServerMaeketplace> Marketplace;

    /// Adds the services and works out the experience table.
    void Initialized();

    // A second registration under one key replaces the first.
    void RegisteredPlayer(const Connection& conn, Ref<PlayerComponents> player);
    void DeregisteredPlayer(const Connection& conn);
    void RegisteredMonster(const std::string& id, Ref<IMonster> monster);
    void DeregisteredMonster(const std::string& id);

    /// Empty when the connection has no player in the world.
    Ref<PlayerComponents> FindPlayer(const Connection& conn) const { return PlayersDictionary.Get(conn); }
    Ref<IMonster> FindMonster(const std::string& id) const;
};

/// The running server's registry and services.
inline ServerSystemManager& Server() {
    return *ServerSystemManager::Instance();
}
