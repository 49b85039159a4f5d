#pragma once

#include "game/core/Singleton.h"
#include "game/items/client/BaseItem.h"

/// Orders and filters item widgets. It only moves them among their siblings, and shows or hides them.
class SortingSystems : public Singleton<SortingSystems> {
public:
    void SortingInventory();

    /// The main type that a bag tab of that name shows; 0 for all.
    static int GetMainType(std::string_view buttonname);
    void EnableItemInCollectionByType(const std::vector<Ref<BaseItem>>& items, std::string_view subtype, int itemType);
    void EquippedDisableFilter(BaseItem& item, std::string_view subtype);

    /// These two order by rarity and type. This one shows one main type, or with 0 all.
    void SortingItemDataByType(const std::vector<ItemDisplayStruct>& collection, int conditionType);
    /// Shows the weapons for "WP", otherwise the armour.
    void SortingItemEquipments(const std::vector<ItemDisplayStruct>& collection, std::string_view condition);
};
