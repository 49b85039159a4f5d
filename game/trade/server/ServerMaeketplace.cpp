/*
 * Keeps the players' listings in memory, grouped into one pack for each item model.
 * `CreateMarketplaceItem` checks that the item is held and fit for sale, lists a copy of it and
 * takes the original from the bag. The two request methods send back the whole market or one
 * seller's listings.
 */
#include "game/trade/server/ServerMaeketplace.h"

#include "engine/base/Crypto.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"

namespace {

// Equipment must also be undamaged: at 80 of 100 durability it is refused. Other items need only
// the flag.
bool IsFitForSale(const ItemIdentifier& entry, const ItemScriptable& model) {
    const auto* equipment = model.Successes<Equipable_ScriptableObject>();
    return model.isPurchaseable && !(equipment && entry.itemDurability < equipment->maxDurability);
}

}  // namespace

void ServerMaeketplace::CreateMarketplaceItem(const Connection& conn, const ItemIdentifier& itemData, int price) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    // The GUID names one particular entry; without it the model's id stands in.
    const ItemStruct line{itemData.itemGUID.empty() ? itemData.itemModelID : itemData.itemGUID, itemData.itemQty};
    if (!player || !ServerInventory::CanRemove(*player->CharacterData, {line}))
        return;
    const ItemPtr entry = ServerInventory::FindItem(*player->CharacterData, line.itemId);
    const ItemModel model = MasterData().GetItemData(entry->itemModelID);
    if (!IsFitForSale(*entry, *model))
        return;

    // A copy, since the bag's own record is about to be counted down.
    const auto listed = std::make_shared<ItemIdentifier>(model->isMultipleItem ? ItemIdentifier{} : *entry);
    listed->itemModelID = entry->itemModelID;
    listed->itemQty = line.qty;
    RegisterItemToMarket(player->CharacterData->Character_ID(), listed, price);
    Server().Inventory->Removeitems(conn, line);
}

void ServerMaeketplace::RegisterItemToMarket(const Text& seller, const ItemPtr& itemData, int price) {
    const auto now = std::chrono::floor<std::chrono::seconds>(App().WallTime().time_since_epoch());
    // The first listing of a model creates its pack.
    MarketplaceItemPack& pack = _currentItemOnMarket[itemData->itemModelID];
    pack.modelId = itemData->itemModelID;
    pack.items.push_back({.placementID = NewGuid(),
                          .ownerID = seller,
                          .price = price,
                          .registered_timestamp = now.count(),
                          .isActive = true,
                          .item = itemData});
    // Counts listings, not units: a listing of 20 potions adds 1.
    ++pack.qty;
}

void ServerMaeketplace::RequestMarketItem(const Connection& conn) const {
    if (const Ref<PlayerComponents> player = Server().FindPlayer(conn))
        player->RPC->ReceiveMarketplaceItemList(conn, _currentItemOnMarket.Values());
}

void ServerMaeketplace::RequestSellItemList(const Connection& conn, const Text& sellerID) const {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    // A seller with no listings still gets an answer, an empty list.
    auto own = List<MarketplaceItem>::Empty();
    for (const auto& [model, pack] : _currentItemOnMarket)
        std::ranges::copy_if(pack.items, std::back_inserter(own),
                             [&](const MarketplaceItem& listing) { return listing.ownerID == sellerID; });
    player->RPC->ReceiveMarketplaceSellItemList(conn, own);
}
