/*
 * Works out the fees, materials, odds and bonuses of crafting, repairing and refining from
 * constant tables. A rarity picks a row through TierOf, and a refine level picks an entry within
 * that row or in the table of rates. The functions keep no state, so the same arguments give the
 * same figures wherever they are called.
 */
#include "game/trade/SmithyRules.h"

#include <array>

#include "game/items/Consumable_ScriptableObject.h"

namespace Smithy {
namespace {

// The arrays are indexed by the level before an attempt, 0 to 9; a piece at 10 has no further
// entry.
constexpr int HighestLevel = 10;
using CountByLevel = std::array<int, HighestLevel>;

// The defaults serve as the row of an unknown rarity. Its refineMineral is null, so it must not be
// turned into a string.
struct Tier {
    int craftFee = 0;
    int repairCost = 0;
    const char* repairMineral = "M0015";
    int baseRefinePrice = 0;
    const char* refineMineral = nullptr;
    float enhanceModifier = 0;
    CountByLevel minerals{};
    CountByLevel catalysts{};
};

constexpr const char* RefineCatalyst = "M0041";
constexpr int RepairMineralCount = 2;
constexpr CountByLevel FewMinerals{1, 1, 2, 2, 2, 2, 3, 3, 3, 4};
constexpr CountByLevel MoreMinerals{1, 1, 2, 2, 2, 2, 3, 3, 4, 4};

// Rows are found by the numeric value of Rarity, so their order must follow that enum.
constexpr std::array<Tier, 5> Tiers{{
    {100, 30, "M0012", 20, "M0042", 2.0f, FewMinerals, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2}},
    {500, 50, "M0013", 30, "M0043", 2.1f, FewMinerals, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
    {1500, 80, "M0014", 50, "M0044", 2.2f, FewMinerals, {1, 1, 2, 2, 3, 3, 4, 4, 5, 6}},
    {3000, 120, "M0015", 70, "M0045", 2.3f, MoreMinerals, {2, 2, 3, 3, 4, 4, 5, 5, 6, 7}},
    {5000, 160, "M0015", 100, "M0046", 2.4f, MoreMinerals, {2, 2, 3, 3, 4, 4, 5, 5, 6, 7}},
}};

constexpr std::array<float, HighestLevel> refineRateByLevel{90, 70, 50, 30, 20, 13, 9, 5, 3, 1};

bool IsKnown(Rarity rarity) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison rejects
    // both ends.
    return static_cast<std::size_t>(rarity) < Tiers.size();
}

Tier TierOf(Rarity rarity) {
    return IsKnown(rarity) ? Tiers[static_cast<std::size_t>(rarity)] : Tier{};
}

// The share of the base value gained per level, before the rarity's modifier. A stat not listed
// gains nothing.
float EnhanceGrowth(Stat stat) {
    switch (stat) {
    case Stat::MAX_HP:
        return 0.15f;
    case Stat::MAX_MP:
        return 0.12f;
    case Stat::STR:
    case Stat::AGI:
    case Stat::VIT:
    case Stat::INT:
    case Stat::DEX:
    case Stat::LUK:
    case Stat::PATK:
        return 0.1f;
    case Stat::PDEF:
    case Stat::CRIT_DMG:
        return 0.08f;
    case Stat::ACC:
        return 0.05f;
    case Stat::CRIT_RATE:
    case Stat::MOV_SPD:
    case Stat::EVA:
        return 0.03f;
    default:
        return 0;
    }
}

}  // namespace

int CalculatCostByItemTier(Rarity rarity) {
    return TierOf(rarity).craftFee;
}

std::int64_t CraftFee(Rarity rarity, int units) {
    // Widened before multiplying: 500,000 units at 5000 make 2,500,000,000, which does not fit a
    // 32-bit int.
    return std::int64_t{CalculatCostByItemTier(rarity)} * units;
}

bool CanPayCraftFee(std::int64_t coins, Rarity rarity, int units) {
    // Two units at a fee of 500 cost 1000, so 1000 coins are refused and 1001 pass.
    return coins > CraftFee(rarity, units);
}

const CraftData* CraftDataOf(const ItemScriptable* item) {
    // A null item fails both casts and yields null. Otherwise the pointer leads into the item
    // itself and is valid only as long as that item lives.
    if (const auto* equipment = dynamic_cast<const Equipable_ScriptableObject*>(item))
        return &equipment->craftData;
    const auto* consumable = dynamic_cast<const Consumable_ScriptableObject*>(item);
    return consumable ? &consumable->craftData : nullptr;
}

int GetBaseCost(Rarity rarity) {
    return TierOf(rarity).repairCost;
}

std::string GetTierMineral(Rarity rarity) {
    return TierOf(rarity).repairMineral;
}

List<ItemStruct> RepairMaterials(Rarity rarity) {
    return {ItemStruct{GetTierMineral(rarity), RepairMineralCount}};
}

int MaxRefineLevel(Rarity rarity) {
    return IsKnown(rarity) ? HighestLevel : 0;
}

int CalculatedRefinePrice(Rarity rarity, int level) {
    // For the third row at level 4 this is 50 + 3 * 4 = 62.
    return IsKnown(rarity) ? TierOf(rarity).baseRefinePrice + (static_cast<int>(rarity) + 1) * level : 0;
}

List<ItemStruct> GetRefineRequireMaterial(Rarity tier, int level) {
    // An unknown rarity has a highest level of 0 and so always returns here, which keeps the null
    // mineral name and out-of-range indexes from the lines below.
    if (level < 0 || level >= MaxRefineLevel(tier))
        return List<ItemStruct>::Empty();
    const Tier row = TierOf(tier);
    // The first row at level 3 asks for two M0042 and zero M0041; the zero entry stays in the
    // list.
    return {{row.refineMineral, row.minerals[level]}, {RefineCatalyst, row.catalysts[level]}};
}

float SuccessRate(int level) {
    return level >= 0 && level < HighestLevel ? refineRateByLevel[level] : 0;
}

List<StatStruct> RewriteEnhanceStat(const std::vector<ItemStatus>& status, int level, Rarity rarity) {
    auto stats = List<StatStruct>::Empty();
    for (const ItemStatus& base : status)
        stats.push_back({base.statusKeys, GetEnhanceStat(base, level, rarity)});
    return stats;
}

float GetEnhanceStat(const ItemStatus& baseStat, int level, Rarity rarity) {
    // A MAX_HP of 100 at level 3 in the first row grows by 100 * 3 * 0.15 = 45, doubled by the
    // modifier to 90, which gives 190. Level 0 returns the base value.
    const float growth = baseStat.value * static_cast<float>(level) * EnhanceGrowth(baseStat.statusKeys);
    return growth * TierOf(rarity).enhanceModifier + baseStat.value;
}

}  // namespace Smithy
