#pragma once

#include "engine/netcode/Connection.h"
#include "game/account/server/LatestWrites.h"
#include "game/combat/SkillScriptable.h"
#include "game/items/ItemIdentifier.h"
#include "game/progression/StatBase.h"
#include "game/progression/StatModifyOperation.h"

class CharacterData;
class CharacterScriptable;
class CombatProficiency;
class PlayerComponents;
class PlayerStat;

/// The server's stat rules. Every change to a player's stats goes through here, and is followed by
/// copies of the changed stats to the owner. An operation for a connection without a player does nothing.
class ServerStatus : public Component {
public:
    /// Builds the table with its default values.
    void InitializedPlayerStat(const Connection& conn);
    /// Adds what the stored character has earned and wears, and fills the pools.
    void ServerLoadPlayerStatus(CharacterData& characterData, const CharacterScriptable& character);

    void LevelUpStat(const Connection& conn, int levelRange);
    /// Spends attribute points, or refuses the whole request.
    void HandleUpdateAttribute(const Connection& conn, const std::vector<StatStruct>& preimaryStats);

    void ServerUpdateEquipItem(const Connection& conn, const std::string& guid, StatModifyOperation op);
    void ServerReplaceEquipmentStat(const Connection& conn, const std::string& prioGUID, const std::string& guid);
    /// Call it once the two weapon slots have changed places.
    void ServerSwapWeaponStat(const Connection& conn);
    /// Call these two once, as the durability crosses 0. They do nothing for an item whose bonuses do not count.
    void UpdateStatWhenItemBroke(const Connection& conn, const ItemIdentifier& iden);
    void UpdateStatWhenItemRepaired(const Connection& conn, const ItemIdentifier& iden);

    // A null record stands for `Hand`, which has no bonus.
    void EquipProficiencyStat(const Connection& conn, const CombatProficiency* prof);
    void UnEquipProficiencyStat(const Connection& conn, const CombatProficiency* prof);
    /// Call it while the old one is still current.
    void SwapProficiencyStat(const Connection& conn, const CombatProficiency* prof);
    /// Adds what a node of the current proficiency has just brought.
    void AddProficiencyStat(const Connection& conn, const std::vector<StatStruct>& gained);

    void ActiveBuffStat(const Connection& conn, const std::vector<SkillScriptable::SkillStatus>& stats);
    void DisactiveBuff(const Connection& conn, const std::vector<SkillScriptable::SkillStatus>& stats);

    /// Changes one layer, passes an attribute's shares on, and notes what has changed.
    static void UpdateStat(PlayerStat& table, Stat statName, StatType type, float value);
    static void UpAttributeStat(PlayerStat& table, const StatStruct& stat);
    /// A broken item adds and removes nothing.
    static void CalculateAndUpdateEquipItemStat(PlayerStat& table, const ItemIdentifier& iden, StatModifyOperation op);

    /// Completes once the character's attribute points have been stored, or have failed their last attempts.
    /// The save on leaving awaits it.
    Task<void> FlushAttributes(std::string character_id) const;

private:
    static void GainStatLevelUp(PlayerStat& table, int levels);
    static void LoadEquipmentStat(CharacterData& characterData);
    void UpdateAttributeAPI(const PlayerComponents& player);

    LatestWrites attributeWrites;
};
