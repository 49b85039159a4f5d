#pragma once

#include "game/items/ItemStruct.h"

/// What it takes to make, mend and refine an item.
struct CraftData {
    int requireLevel = 0;
    std::vector<std::string> repairMaterial;
    /// For one unit. The first material of a food is its main ingredient.
    List<ItemStruct> requireMaterials;
    List<ItemStruct> upgradeMaterials;

    FIELDS(requireLevel, repairMaterial, requireMaterials, upgradeMaterials)
};
