/*
 * Puts item widgets in order and hides those that a tab does not want, leaving the item data
 * alone. Ordering pairs int keys with objects and hands them to one sort, which deals out sibling
 * indices: the bag is keyed by sorting score and place, the goods lists by rarity, equipment type
 * and list position. Filtering looks a tab name up in one table, which gives a main type and a
 * first letter of item ids. The goods lists do both in one pass, so their hidden rows are ranked
 * too.
 */
#include "game/items/client/SortingSystems.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/items/Equipable_type.h"
#include "game/items/client/InventoryManager.h"

REGISTER_COMPONENT(SortingSystems);

namespace {

/// What a tab of the bag shows. A tab that is not listed shows everything.
struct Filter {
    std::string_view name;
    MainType type;
    std::string_view letter;
};

constexpr Filter Filters[] = {
    {"MainWeapon", MainType::Equipable, "W"},
    {"Equipment", MainType::Equipable, "E"},
    {"Consumable", MainType::Consumable, "C"},
    {"Material", MainType::Misc, "M"},
    {"Rune", MainType::Rune, "R"},
    {"Charm", MainType::none, ""},
};

const Filter* FilterNamed(std::string_view name) {
    const Filter* found = std::ranges::find(Filters, name, &Filter::name);
    return found == std::end(Filters) ? nullptr : found;
}

using Ranked = std::pair<std::array<int, 3>, Ref<Object>>;

/// Gives the objects the sibling indices of their keys' rising order.
void Arrange(std::vector<Ranked> objects) {
    // Keys compare from left to right, so a caller negates a number whose high values should come
    // first.
    std::ranges::sort(objects, {}, &Ranked::first);
    int index = 0;
    for (const auto& [key, object] : objects)
        object->SetSiblingIndex(index++);
}

void ArrangeGoods(const std::vector<ItemDisplayStruct>& goods,
                  const std::function<bool(const ItemScriptable&)>& shown) {
    std::vector<Ranked> rows;
    for (const ItemDisplayStruct& entry : goods) {
        // An entry without item data keeps its visibility and gets no index.
        if (!entry.IsValuate())
            continue;
        const ItemScriptable& model = *entry.itemData;
        entry.displayer->SetActive(shown(model));
        // The position as last key keeps ties in list order, which this sort does not promise by
        // itself. Rarities 3 and 1 become -3 and -1, so the row of 3 comes first.
        rows.push_back(
            {{-int(model.rarity), model.GetEquipableTypeinInt(), int(rows.size())}, entry.displayer->GetObject()});
    }
    Arrange(std::move(rows));
}

}  // namespace

void SortingSystems::SortingInventory() {
    std::vector<Ranked> widgets;
    for (const auto& [guid, item] : InventoryManager::Instance()->ItemInBag)
        widgets.push_back({{-item->SortingScore(), item->placeInBag}, item->GetObject()});
    Arrange(std::move(widgets));
}

int SortingSystems::GetMainType(std::string_view buttonname) {
    const Filter* filter = FilterNamed(buttonname);
    return filter ? int(filter->type) : 0;
}

void SortingSystems::EnableItemInCollectionByType(const std::vector<Ref<BaseItem>>& items, std::string_view subtype,
                                                  int itemType) {
    for (const Ref<BaseItem>& item : items) {
        if (itemType != 0 && int(item->ItemData->mainType) != itemType)
            item->SetActive(false);
        else
            EquippedDisableFilter(*item, subtype);
    }
}

void SortingSystems::EquippedDisableFilter(BaseItem& item, std::string_view subtype) {
    const Filter* filter = FilterNamed(subtype);
    item.SetActive(!filter || item.ItemData->itemId.substr(0, 1) == filter->letter);
}

void SortingSystems::SortingItemDataByType(const std::vector<ItemDisplayStruct>& collection, int conditionType) {
    ArrangeGoods(collection, [&](const ItemScriptable& model) {
        return conditionType == 0 || int(model.mainType) == conditionType;
    });
}

void SortingSystems::SortingItemEquipments(const std::vector<ItemDisplayStruct>& collection,
                                           std::string_view condition) {
    ArrangeGoods(collection, [&](const ItemScriptable& model) {
        const int type = model.GetEquipableTypeinInt();
        // A type of -1 is hidden under either condition.
        return type != -1 && (type < int(Equipable_type::Cuirass)) == (condition == "WP");
    });
}
