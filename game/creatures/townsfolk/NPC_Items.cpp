/*
 * Of picks a character's asset by its name, and Find then picks one list from it by kind.
 */
#include "game/creatures/townsfolk/NPC_Items.h"

#include "engine/content/Registry.h"
#include "game/items/ItemScriptable.h"

REGISTER_ASSET(NPC_Items);

std::shared_ptr<NPC_Items> NPC_Items::Of(const std::string& npcID) {
    for (const auto& asset : Service<Resources>().LoadAll<NPC_Items>("ItemScriptableObject/NPC Items"))
        if (asset->AssetName().find(npcID) != std::string::npos)
            return asset;
    return nullptr;
}

std::shared_ptr<ItemsCollection> NPC_Items::Find(ItemCollectionName kind) const {
    // The projection reads collectionName through each pointer, so items must not hold a null
    // entry.
    const auto found = std::ranges::find(items, kind, &ItemsCollection::collectionName);
    return found == items.end() ? nullptr : *found;
}
