/*
 * Builds and changes the stats of each character on the server. Every bonus, whether from levels,
 * attributes, equipment, proficiency or buffs, ends in UpdateStat as a signed change to one layer
 * of one stat, so a bonus is removed by applying it again with the opposite sign. ChangeStats
 * wraps most changes: it clears the table's list of changed stats, lets the change mark new ones
 * and sends those to the owner. InitializedPlayerStat must run before any bonus is applied,
 * because a stat that does not exist is skipped. Attribute points are also queued for the backend,
 * where a newer write replaces one that still waits.
 */
#include "game/progression/server/ServerStatus.h"

#include "engine/base/DateTime.h"
#include "game/account/server/SavePauses.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/backend/APIController.h"
#include "game/combat/server/ServerElemental.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/EquipmentSlots.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerProficiency.h"

namespace {

using enum Stat;

constexpr int PointsPerLevel = 3;

// The base of a character before any bonus. Each stat named here must be one that
// InitializedPlayerStat creates, since it is looked up with at(), which throws otherwise; HP and
// MP would therefore not do.
constexpr StatStruct DefaultValues[] = {{MAX_HP, 100},   {MAX_MP, 100}, {PATK, 5},         {PDEF, 2},
                                        {CRIT_DMG, 130}, {MOV_SPD, 3},  {BAG_WEIGHT, 150}, {ACC, 10}};

// Multiplied by the number of levels gained: two levels add 2 to PATK and 30 to MAX_HP.
constexpr StatStruct GainsPerLevel[] = {{PATK, 1}, {PDEF, 1}, {MAX_HP, 15}, {MAX_MP, 5}, {EVA, 1}, {ACC, 2}};

// What one point of an attribute adds to other stats; an attribute may appear more than once.
// UpdateStat follows these shares recursively, so a chain leading back to its own attribute would
// never end.
constexpr std::pair<Stat, StatStruct> SharesPerPoint[] = {
    {STR, {PATK, 0.5f}}, {STR, {BAG_WEIGHT, 3}}, {AGI, {EVA, 2}},           {VIT, {PDEF, 1}},   {VIT, {MAX_HP, 5}},
    {INT, {MAX_MP, 5}},  {DEX, {ACC, 3}},        {LUK, {CRIT_RATE, 0.25f}}, {LUK, {EVA, 0.5f}},
};

// The parameters are held by value, because the write may run, or run again, long after
// UpdateAttributeAPI has returned.
Task<bool> StoreStatistic(Ref<const ServerStatus> runner, std::string token, JSONUpdateStatistic body, Text name) {
    const bool stored = co_await Answered(runner, &APIController::UpdateStatistic, std::move(token), std::move(body));
    if (stored)
        LogInfo("[{}][Backend] Character : {} update statistic success.", DateTime::Now().ToString(), name.c_str());
    co_return stored;
}

StatPtr CreateStat(Stat name) {
    if (!IsPrimary(name))
        return std::make_shared<DerivedStat>();
    auto primary = std::make_shared<PrimaryStat>();
    // Each attribute takes its own rows of the table with it: VIT ends with two children, PDEF and
    // MAX_HP.
    for (const auto& [attribute, share] : SharesPerPoint)
        if (attribute == name)
            primary->ChildStats.push_back(share);
    return primary;
}

void SendChanged(const PlayerStat& table) {
    table.Player->RPC->NoticeTargetCopyStat(table.Owner(), table.GetStatBase(table._modifyStatReference));
}

/// Runs `change(table, character)` for the connection's player, and sends the owner what it has changed.
void ChangeStats(const Connection& conn, auto change) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    PlayerStat& table = *player->CharacterData->PlayerStat;
    // Cleared first, so that the owner is sent only what this change touches and nothing left from
    // an earlier one.
    table._modifyStatReference.clear();
    change(table, *player->CharacterData);
    SendChanged(table);
}

void ApplyItem(PlayerStat& table, const ItemIdentifier& item, float multiplier) {
    const auto model =
        std::dynamic_pointer_cast<Equipable_ScriptableObject>(MasterData().GetItemData(item.itemModelID));
    // A model that is not equipable casts to null, and the loop then does not run.
    for (std::size_t i = 0; model && i < model->Status.size(); ++i) {
        const auto& bonus = model->Status[i];
        // The item's own values go before the model's, matched by position. An item with fewer
        // values than its model has bonuses takes the rest from the model. Removing a bonus
        // subtracts what was added only while these values are unchanged.
        const float amount = i < item.status.size() ? item.status[i].value : bonus.value;
        const bool isPercent = bonus.Type == OperationType::PERCENT_ADD;
        ServerStatus::UpdateStat(table, bonus.statusKeys,
                                 isPercent ? StatType::EquipmentPercentage : StatType::Equipment, amount * multiplier);
    }
}

void ApplyIfPresent(PlayerStat& table, const ItemPtr& item, StatModifyOperation op) {
    if (item)
        ServerStatus::CalculateAndUpdateEquipItemStat(table, *item, op);
}

/// For a piece whose durability has just crossed 0.
void ApplyIfWorn(const Connection& conn, const ItemIdentifier& item, float multiplier) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    // Matched by GUID among the slots that give bonuses, so an item that is only carried changes
    // nothing when it breaks or is repaired.
    const auto isIt = [&](const auto& worn) {
        return EquipmentSlots::GivesBonuses(worn.first) && worn.second && worn.second->itemGUID == item.itemGUID;
    };
    // Calls ApplyItem directly. CalculateAndUpdateEquipItemStat multiplies by 0 once the
    // durability is gone, so it could not take off the bonuses of a piece that has just broken.
    if (player && std::ranges::any_of(player->CharacterData->Equipments(), isIt))
        ChangeStats(conn, [&](PlayerStat& table, CharacterData&) { ApplyItem(table, item, multiplier); });
}

void ApplyProficiency(PlayerStat& table, const CombatProficiency* record, float multiplier) {
    // Null stands for `Hand`, which has no bonuses to add or remove.
    if (record)
        for (const auto& [stat, value] : record->currentStatus)
            ServerStatus::UpdateStat(table, stat, StatType::Proficiency, value * multiplier);
}

void ApplyBuff(const Connection& conn, const std::vector<SkillScriptable::SkillStatus>& stats, float multiplier) {
    ChangeStats(conn, [&](PlayerStat& table, CharacterData&) {
        for (const auto& [stat, operation, value] : stats) {
            // Buffs have layers of their own, apart from those of equipment. Any operation other
            // than FLAT_ADD counts as a percentage.
            const StatType layer =
                operation == OperationType::FLAT_ADD ? StatType::ModifyFlat : StatType::ModifyPercentage;
            ServerStatus::UpdateStat(table, stat, layer, value * multiplier);
        }
    });
}

/// The points that a request spends; nothing if it is not a whole number of them, all on attributes.
std::optional<double> PointsIn(const std::vector<StatStruct>& request) {
    double total = 0;
    for (const auto& [stat, value] : request) {
        // Each entry is checked alone, not just the sum: 5 on STR and -5 on VIT would total 0 and
        // move points at no cost. The finite test also stops NaN, and a value such as 1.5 fails
        // the comparison with its truncated self.
        if (!IsPrimary(stat) || !std::isfinite(value) || value < 0 || value != std::trunc(value))
            return std::nullopt;
        total += value;
    }
    return total;
}

}  // namespace

void ServerStatus::InitializedPlayerStat(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    auto& stats = player->CharacterData->PlayerStat->_characterStats;
    for (const Stat name : EnumValues<Stat>()) {
        // HP and MP are set through SetHP and SetMP and get no entry in the table, so UpdateStat
        // ignores a bonus aimed at them.
        if (name == HP || name == MP)
            continue;
        stats[name] = CreateStat(name);
        stats[name]->_statName = name;
    }
    for (const auto& [name, value] : DefaultValues)
        stats.at(name)->_defaultValue = value;
}

void ServerStatus::ServerLoadPlayerStatus(CharacterData& characterData, const CharacterScriptable& character) {
    PlayerStat& table = *characterData.PlayerStat;
    // Expects a freshly initialized table, since everything from here on is added to it. Level 1
    // is the base, so a character of level 5 receives four levels' gains, and one of level 1 none.
    GainStatLevelUp(table, character.level - 1);

    const CharacterStatistic& stored = *character.statistic;
    // The stored points are those still unspent, so putting the spent ones back below does not
    // lower them.
    table._attributePoint = stored.point;
    const std::pair<Stat, int> spent[] = {{STR, stored.STR}, {AGI, stored.AGI}, {VIT, stored.VIT},
                                          {INT, stored.INT}, {DEX, stored.DEX}, {LUK, stored.LUK}};
    for (const auto& [attribute, points] : spent)
        UpAttributeStat(table, {attribute, float(points)});

    LoadEquipmentStat(characterData);
    Server().Elemental->LoadPlayerElement(characterData);

    const ItemPtr weapon = characterData.MainWeapon();
    // The stats are added just below from the record's currentStatus, so the proficiencies must
    // have been loaded before this method is called.
    characterData._currentCombatProficiency =
        weapon ? ServerProficiency::ProficiencyOf(characterData, weapon->itemGUID) : Proficiency::Hand;
    ApplyProficiency(table, ServerProficiency::CurrentRecord(characterData).get(), 1);

    // Taken only now that levels, attributes, equipment, elements and proficiency have all been
    // added, as each step may raise the maxima.
    table.SetMaxHP(table.Get(MAX_HP));
    table.SetMaxMP(table.Get(MAX_MP));
    table.SetHP(character.attribute->HP);
    table.SetMP(character.attribute->MP);
}

void ServerStatus::LoadEquipmentStat(CharacterData& characterData) {
    for (const auto& [slot, item] : characterData.Equipments())
        if (EquipmentSlots::GivesBonuses(slot))
            ApplyIfPresent(*characterData.PlayerStat, item, StatModifyOperation::Add);
}

void ServerStatus::GainStatLevelUp(PlayerStat& table, int levels) {
    // Loading a character of level 1 arrives here with 0.
    if (levels <= 0)
        return;
    table._modifyStatReference.clear();
    for (const auto& [stat, gain] : GainsPerLevel)
        UpdateStat(table, stat, StatType::Level, gain * float(levels));
    // While the table is not yet initialized, as it may be during loading, the changes are made
    // without being sent.
    if (table.IsInitialized)
        SendChanged(table);
}

void ServerStatus::LevelUpStat(const Connection& conn, int levelRange) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    PlayerStat& table = *player->CharacterData->PlayerStat;
    // The points are raised before the write is queued below, so that it holds the new total: two
    // levels at once give 6 points.
    table._attributePoint += PointsPerLevel * levelRange;
    GainStatLevelUp(table, levelRange);
    UpdateAttributeAPI(*player);
}

void ServerStatus::HandleUpdateAttribute(const Connection& conn, const std::vector<StatStruct>& preimaryStats) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    PlayerStat& table = *player->CharacterData->PlayerStat;
    const std::optional<double> points = PointsIn(preimaryStats);
    // The whole request is judged before any of it is applied, so a refused one leaves the stats
    // and the points as they were.
    if (!points || *points > table._attributePoint) {
        LogWarning("[Server] Refused an attribute request of {}", player->CharacterData->characterName.c_str());
        return;
    }

    table._modifyStatReference.clear();
    for (const StatStruct& stat : preimaryStats)
        UpAttributeStat(table, stat);
    // The cast cannot overflow or lose a fraction: PointsIn allows only whole numbers, and the sum
    // has just been found to be no more than the points left, themselves an int.
    table._attributePoint -= static_cast<int>(*points);
    UpdateAttributeAPI(*player);
    if (table.IsInitialized)
        player->RPC->NoticeTargetCopyStat(conn, table.GetStatBase(table._modifyStatReference), table._attributePoint);
}

void ServerStatus::UpdateAttributeAPI(const PlayerComponents& player) {
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(player.Owner());
    if (!character)
        return;
    const PlayerStat& table = *player.CharacterData->PlayerStat;
    JSONUpdateStatistic body{character->character_id, table._attributePoint, List<JSONStatistic>::Empty()};
    // The entry is taken by value, so filling in this character's points leaves the shared master
    // data unchanged. Entries that are not attributes are sent with the master value.
    for (auto [stat, entry] : MasterData().StatstatisticMasterData) {
        if (IsPrimary(stat))
            entry.value = static_cast<int>(table.GetStatAttribute(stat));
        body.statistic_list.push_back(entry);
    }

    LogInfo("Point = {}", table._attributePoint);
    // Each write holds all the points, so only the newest one that waits is worth sending.
    attributeWrites.Put({std::string(character->character_id), "statistics"},
                        std::bind_front(StoreStatistic, Ref(this), std::string(character->token), std::move(body),
                                        character->character_name));
}

Task<void> ServerStatus::FlushAttributes(std::string character_id) const {
    return attributeWrites.Flush(std::move(character_id));
}

void ServerStatus::ServerUpdateEquipItem(const Connection& conn, const std::string& guid, StatModifyOperation op) {
    // An item that is not in the bag changes nothing.
    ChangeStats(conn, [&](PlayerStat& table, CharacterData& character) {
        ApplyIfPresent(table, character.ItemInServerbBag.Get(guid), op);
    });
}

void ServerStatus::ServerReplaceEquipmentStat(const Connection& conn, const std::string& prioGUID,
                                              const std::string& guid) {
    // Both steps share one ChangeStats, so the owner receives the result of the exchange in a
    // single message.
    ChangeStats(conn, [&](PlayerStat& table, CharacterData& character) {
        ApplyIfPresent(table, character.ItemInServerbBag.Get(prioGUID), StatModifyOperation::Remove);
        ApplyIfPresent(table, character.ItemInServerbBag.Get(guid), StatModifyOperation::Add);
    });
}

void ServerStatus::ServerSwapWeaponStat(const Connection& conn) {
    ChangeStats(conn, [&](PlayerStat& table, CharacterData& character) {
        // Expects the two slots to have been swapped already: the weapon now in the sub slot is
        // the one whose bonuses were counting, and the new main weapon's take their place.
        ApplyIfPresent(table, character.Equipments().Get(EquipmentSlots::SubWeapon), StatModifyOperation::Remove);
        ApplyIfPresent(table, character.MainWeapon(), StatModifyOperation::Add);
    });
}

void ServerStatus::UpdateStatWhenItemBroke(const Connection& conn, const ItemIdentifier& iden) {
    // -1 takes off the full bonuses, although the durability is already gone.
    ApplyIfWorn(conn, iden, -1);
}

void ServerStatus::UpdateStatWhenItemRepaired(const Connection& conn, const ItemIdentifier& iden) {
    ApplyIfWorn(conn, iden, 1);
}

void ServerStatus::EquipProficiencyStat(const Connection& conn, const CombatProficiency* prof) {
    if (prof)
        AddProficiencyStat(conn, prof->currentStatus);
}

void ServerStatus::UnEquipProficiencyStat(const Connection& conn, const CombatProficiency* prof) {
    if (prof)
        ChangeStats(conn, [&](PlayerStat& table, CharacterData&) { ApplyProficiency(table, prof, -1); });
}

void ServerStatus::SwapProficiencyStat(const Connection& conn, const CombatProficiency* prof) {
    ChangeStats(conn, [&](PlayerStat& table, CharacterData& character) {
        // The old record comes from _currentCombatProficiency, so the caller must not change that
        // field until this has returned.
        ApplyProficiency(table, ServerProficiency::CurrentRecord(character).get(), -1);
        ApplyProficiency(table, prof, 1);
        // Marks every stat and not just the changed ones, so the owner gets the complete table
        // after a swap.
        for (const auto& [name, stat] : table._characterStats)
            table.RegisteredModifyStatReference(name);
    });
}

void ServerStatus::AddProficiencyStat(const Connection& conn, const std::vector<StatStruct>& gained) {
    ChangeStats(conn, [&](PlayerStat& table, CharacterData&) {
        for (const auto& [stat, value] : gained)
            UpdateStat(table, stat, StatType::Proficiency, value);
    });
}

void ServerStatus::ActiveBuffStat(const Connection& conn, const std::vector<SkillScriptable::SkillStatus>& stats) {
    ApplyBuff(conn, stats, 1);
}

void ServerStatus::DisactiveBuff(const Connection& conn, const std::vector<SkillScriptable::SkillStatus>& stats) {
    // Needs the same list that ActiveBuffStat was given, or the two will not cancel out.
    ApplyBuff(conn, stats, -1);
}

void ServerStatus::UpdateStat(PlayerStat& table, Stat statName, StatType type, float value) {
    const StatPtr stat = table._characterStats.Get(statName);
    if (!stat)
        return;
    stat->UpdateValue(type, value);
    // A change to an attribute passes on to its children in the same layer: 5 points of VIT also
    // add 5 to PDEF and 25 to MAX_HP. A negative value passes on in the same way.
    if (const auto* primary = dynamic_cast<const PrimaryStat*>(stat.get()))
        for (const auto& [child, share] : primary->ChildStats)
            UpdateStat(table, child, type, share * value);
    table.RegisteredModifyStatReference(statName);
}

void ServerStatus::UpAttributeStat(PlayerStat& table, const StatStruct& stat) {
    UpdateStat(table, stat.statName, StatType::Attribute, stat.value);
}

void ServerStatus::CalculateAndUpdateEquipItemStat(PlayerStat& table, const ItemIdentifier& iden,
                                                   StatModifyOperation op) {
    const float sign = op == StatModifyOperation::Add ? 1 : -1;
    // A broken piece is applied with 0, so adding or removing it leaves the values alone. This
    // matches UpdateStatWhenItemBroke, which has already taken its bonuses off if it was worn.
    ApplyItem(table, iden, iden.itemDurability > 0 ? sign : 0);
}
