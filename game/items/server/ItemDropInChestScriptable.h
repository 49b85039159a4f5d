#pragma once

#include "game/items/ItemScriptable.h"

/// An extra item of a line of the loot table.
struct ItemDropRate {
    std::string itemID;
    float chance = 0;
    FIELDS(itemID, chance)

    /// Where its stretch of the line's scale ends.
    double weight = 0;
};

/// One line of the loot table.
struct ItemRarityDropData {
    Rarity rarity = Rarity::Common;
    float chance = 0;
    /// The plain items, equally likely.
    std::vector<std::string> itemID;
    std::vector<ItemDropRate> listItemDropRates;
    FIELDS(rarity, chance, itemID, listItemDropRates)

    /// The chances of the lines up to this one. On the line's own scale the plain items reach this far.
    double rarityDropWeight = 0;
    /// The end of the line's own scale.
    double itemDropWeight = 0;
};

/// What chests are filled from.
class ItemDropInChestScriptable : public Asset {
public:
    std::vector<ItemRarityDropData> listItemRartityDrop;
    FIELDS(listItemRartityDrop)

    void CheckContent() override;
};
