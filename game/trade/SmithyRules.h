#pragma once

#include <cstdint>

#include "game/items/Equipable_ScriptableObject.h"
#include "game/progression/StatStruct.h"

/// The blacksmith's tables and formulas, which the server applies and the window previews.
/// A rarity or a stat outside its table counts as 0.
namespace Smithy {

/// The fee for each unit crafted.
int CalculatCostByItemTier(Rarity rarity);
/// The fee for a bill of that many units: what the window shows, what the server charges.
std::int64_t CraftFee(Rarity rarity, int units);
/// The coins must exceed the fee; as many as it leaves none.
bool CanPayCraftFee(std::int64_t coins, Rarity rarity, int units);
/// Null unless it is equipment or a consumable.
const CraftData* CraftDataOf(const ItemScriptable* item);

int GetBaseCost(Rarity rarity);
std::string GetTierMineral(Rarity rarity);
/// By model.
List<ItemStruct> RepairMaterials(Rarity rarity);

// `level` is the piece's level before the attempt.

int MaxRefineLevel(Rarity rarity);
int CalculatedRefinePrice(Rarity rarity, int level);
/// By model; a count may be 0. Empty at the highest level.
List<ItemStruct> GetRefineRequireMaterial(Rarity tier, int level);
/// In percent.
float SuccessRate(int level);

/// The bonuses of a piece that has been refined to `level`, in the order of its model's.
List<StatStruct> RewriteEnhanceStat(const std::vector<ItemStatus>& status, int level, Rarity rarity);
float GetEnhanceStat(const ItemStatus& baseStat, int level, Rarity rarity);

}  // namespace Smithy
