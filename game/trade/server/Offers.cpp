/*
 * Collects what the town characters offer into one set of kind and item id, which `FindOffer`
 * consults before it hands out a model, and splits an order into bag lines.
 */
#include "game/trade/server/Offers.h"

#include <set>

#include "engine/content/Resources.h"
#include "game/core/server/TavrinServerDataBase.h"

namespace {

struct Offers {
    Offers() {
        for (const auto& character : Service<Resources>().LoadAll<NPC_Items>("ItemScriptableObject/NPC Items"))
            for (const auto& collection : character->items)
                for (const ItemModel& item : collection->Itemslist)
                    if (item)
                        all.emplace(collection->collectionName, item->itemId);
    }

    std::set<std::pair<ItemCollectionName, std::string>> all;
};

}  // namespace

ItemModel FindOffer(ItemCollectionName kind, const std::string& itemId) {
    return Service<Offers>().all.contains({kind, itemId}) ? MasterData().GetItemData(itemId) : nullptr;
}

List<ItemStruct> DeliveryOf(const ItemScriptable& model, int qty) {
    if (model.isMultipleItem)
        return {ItemStruct{model.itemId, qty}};
    // The parentheses pick the count constructor: 3 swords give three lines of 1. Callers make
    // sure that `qty` is not negative.
    return std::vector<ItemStruct>(qty, {model.itemId, 1});
}
