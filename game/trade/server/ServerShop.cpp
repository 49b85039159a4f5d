/*
 * Settles the three kinds of shop bill: buying goods, selling from the bag, and buying back. Each
 * one checks the whole bill against the server's own records and prices before it changes coins or
 * items. Sales also leave a record in the character's `_solditemsCollection`, keyed by the GUID of
 * the sold entry; `CheckBuybackBill` draws on that record and counts it down until it is used up.
 */
#include "game/trade/server/ServerShop.h"

#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/quests/CharacterQuest.h"
#include "game/trade/ShopDiscount.h"
#include "game/trade/server/Offers.h"

namespace {

constexpr float PurchaseExp = 5;

// A purchase counts once and a sale once for each line, so a sale of 3 lines earns 15.
void GainPurchaseProficiencyExp(const Connection& conn, std::size_t multiplyer) {
    Server().Proficiency->GainProficiencyExp(conn, Proficiency::Purchase, PurchaseExp * static_cast<float>(multiplyer));
}

// In 64 bits, because a price times a large quantity can exceed an `int`.
std::int64_t SellPriceOf(const ItemIdentifier& entry, int qty) {
    return std::int64_t{MasterData().GetItemData(entry.itemModelID)->sellPrice} * qty;
}

bool CanSell(const CharacterData& character, const List<ItemStruct>& lines) {
    const auto namesSellableEntry = [&](const ItemStruct& line) {
        // Looked up by bag key alone, because `PayBill` later fetches each entry by the same key
        // and relies on finding it.
        const ItemPtr entry = character.ItemInServerbBag.Get(line.itemId);
        return entry && MasterData().GetItemData(entry->itemModelID)->isPurchaseable;
    };
    // `all_of` is true for an empty list, so that case is refused separately.
    return !lines.empty() && std::ranges::all_of(lines, namesSellableEntry) &&
           ServerInventory::CanRemove(character, lines);
}

ItemPtr CopyOf(const ItemIdentifier& entry, int qty) {
    const auto copy = std::make_shared<ItemIdentifier>(entry);
    copy->itemQty = qty;
    return copy;
}

void RegisterSoldItems(CharacterData& playerData, const ItemIdentifier& iden, int sellQty) {
    // Selling more of the same entry adds to its record, and the sum stops at the largest `int`:
    // with 2147483640 on record, a sale of 10 adds only 7.
    if (const ItemPtr record = playerData._solditemsCollection.Get(iden.itemGUID))
        record->itemQty += std::min(sellQty, std::numeric_limits<int>::max() - record->itemQty);
    else
        playerData._solditemsCollection[iden.itemGUID] = CopyOf(iden, sellQty);
}

void ServerUpdateCoinWithClientPanel(const PlayerComponents& player, std::int64_t coin) {
    // Earnings beyond the largest `int` are cut to it, so that the conversion cannot wrap.
    const int earned = static_cast<int>(std::min<std::int64_t>(coin, std::numeric_limits<int>::max()));
    Server().Inventory->ServerUpdateCoin(player.Owner(), earned);
    player.RPC->TargetUpdateCoinWithpanel(player.Owner(), player.CharacterData->coin, earned);
}

void ServerUpdateSoldCollection(CharacterData& playerData, const ItemStruct& item) {
    // Both lowers the record and yields what is left: 5 sold and 2 bought back leave 3. The client
    // is told the rest, and a record that reaches 0 is removed.
    const int restQty = playerData._solditemsCollection.at(item.itemId)->itemQty -= item.qty;
    playerData.TargetUpdateSoldCollection(playerData.Owner(), item, restQty);
    if (restQty == 0)
        playerData._solditemsCollection.erase(item.itemId);
}

}  // namespace

void ServerShop::CheckBill(const Connection& conn, const ItemStruct& buyItem) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const ItemModel model = FindOffer(ItemCollectionName::Shop, buyItem.itemId);
    // The coins must cover the price before the discount.
    if (!player || !model || buyItem.qty < 1 ||
        player->CharacterData->coin < std::int64_t{model->buyPrice} * buyItem.qty)
        return;

    // The check above held this product to the player's coins, so it fits an `int`.
    const int total = model->buyPrice * buyItem.qty;
    const int discount = ProficiencyShopItemDiscount(ShopDiscountRate(*player->CharacterData), total);
    player->CharacterQuest->QlockCollectionProgress(model->itemId);
    // The payment is stored first, so that a crash between the two writes cannot leave the goods unpaid.
    Server().Inventory->ServerUpdateCoin(conn, discount - total);
    Server().Inventory->HandleClientAdditem(conn, DeliveryOf(*model, buyItem.qty));
    GainPurchaseProficiencyExp(conn, 1);
}

void ServerShop::PayBill(const Connection& conn, const List<ItemStruct>& soldItem) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player || !CanSell(*player->CharacterData, soldItem))
        return;

    std::int64_t earned = 0;
    // Records and earnings are taken before the items are removed, while every entry is still in
    // the bag with its data.
    for (const ItemStruct& line : soldItem) {
        const ItemIdentifier& entry = *player->CharacterData->ItemInServerbBag.at(line.itemId);
        RegisterSoldItems(*player->CharacterData, entry, line.qty);
        earned += SellPriceOf(entry, line.qty);
    }
    Server().Inventory->Removeitems(conn, soldItem);
    ServerUpdateCoinWithClientPanel(*player, earned);
    GainPurchaseProficiencyExp(conn, soldItem.size());
}

void ServerShop::CheckBuybackBill(const Connection& conn, const ItemStruct& buyItem) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    // An unknown player also gives a null record, so one test below covers both.
    const ItemPtr record = player ? player->CharacterData->_solditemsCollection.Get(buyItem.itemId) : nullptr;
    if (!record || buyItem.qty < 1 || buyItem.qty > record->itemQty)
        return;
    // Buying back costs what the sale paid, with no discount.
    const std::int64_t price = SellPriceOf(*record, buyItem.qty);
    if (player->CharacterData->coin < price)
        return;

    Server().Inventory->ServerUpdateCoin(conn, -static_cast<int>(price));
    // The copy keeps the entry's GUID and other data, so the player gets the same item back and
    // not a new one. The record is counted down only afterwards.
    Server().Inventory->ServerLoadExistItem(conn, {CopyOf(*record, buyItem.qty)});
    ServerUpdateSoldCollection(*player->CharacterData, buyItem);
}
