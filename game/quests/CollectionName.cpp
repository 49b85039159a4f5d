/*
 * Resolves an id to a display name, first among the asset's own entries and then in the item data
 * of the client or the server. An id known to neither gives a null Text.
 */
#include "game/quests/CollectionName.h"

#include "engine/content/Registry.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/ItemScriptable.h"

REGISTER_ASSET(CollectionName);

const CollectionData* CollectionName::GetCollectionData(const std::string& id) const {
    // The index is built at the first lookup, so later changes to collectionData go unseen. TryAdd
    // keeps the first entry of a repeated id.
    if (collectionDataDict.empty())
        for (const CollectionData& entry : collectionData)
            collectionDataDict.TryAdd(entry.collectionID, entry);
    return collectionDataDict.Find(id);
}

Text CollectionName::GetCollectionNameByID(const std::string& id, bool is_local) const {
    if (const CollectionData* entry = GetCollectionData(id))
        return entry->collectionName;
    const auto item = is_local ? TavrinsDataBase::Instance()->GetItemDatabyitemID(id) : MasterData().GetItemData(id);
    return item ? Text(item->itemName) : Text();
}
