// The remote calls of the shops and the marketplace.

#include "engine/netcode/RemoteCallBody.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerRate.h"
#include "game/trade/client/market/MarketplaceManager.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/trade/server/ServerMaeketplace.h"
#include "game/trade/server/ServerShop.h"

namespace {

/// On the server. The market, one's own listings and the buy-back list each go whole, however long they have grown,
/// so a player's client is answered no faster than a window asks for them: ten at once, as the tabs are gone
/// through, then two a second. The first refusal is logged.
constexpr CallPace ListAsks{10, 2, "[Server] Refused the lists that {} asked for faster than any window asks."};

bool Answers(PlayerRPCManager& rpc) {
    return PlayerCallRate<ListAsks>::Allows(rpc.GetObject(), rpc.Player()->CharacterData->characterName);
}

}  // namespace

// Shops

SERVER_BODY(PlayerRPCManager, SendBillToServer, const ItemStruct& item) {
    Server().Shop->CheckBill(caller, item);
}

SERVER_BODY(PlayerRPCManager, SendSellSliptToServer, const List<ItemStruct>& soldItem) {
    Server().Shop->PayBill(caller, soldItem);
}

SERVER_BODY(PlayerRPCManager, SendBuybackitemBillToServer, const ItemStruct& item) {
    Server().Shop->CheckBuybackBill(caller, item);
}

SERVER_BODY(PlayerRPCManager, RequestBuybackItems) {
    if (!Answers(*this))
        return;
    const auto& sold = Player()->CharacterData->_solditemsCollection;
    if (!sold.empty())
        ClientsReceivebuybackItems(caller, sold.Values());
}

TARGET_BODY(PlayerRPCManager, ClientsReceivebuybackItems, const List<ItemPtr>& items) {
    ShopManager::Instance()->GenBuybackItem(items);
}

SERVER_BODY(PlayerRPCManager, ServerResetBuybackItem) {
    Player()->CharacterData->_solditemsCollection.clear();
}

TARGET_BODY(CharacterData, TargetUpdateSoldCollection, const ItemStruct& item, int restQty) {
    ShopManager::Instance()->UpdateSoldItemCollection(item.itemId, restQty);
}

// The marketplace. An answer for a tab that has been left is dropped.

SERVER_BODY(PlayerRPCManager, RegisterItemOnMarket, const ItemPtr& iden, int price) {
    Server().Marketplace->CreateMarketplaceItem(caller, *iden, price);
}

SERVER_BODY(PlayerRPCManager, RequestMarketPlaceItem) {
    if (!Answers(*this))
        return;
    Server().Marketplace->RequestMarketItem(caller);
}

TARGET_BODY(PlayerRPCManager, ReceiveMarketplaceItemList, const List<MarketplaceItemPack>& items) {
    if (const auto state = MarketplaceManager::Instance()->_marketState)
        state->OnReceiveMarketplaceitem(items);
}

SERVER_BODY(PlayerRPCManager, RequestMarketPlaceSellItemList) {
    if (!Answers(*this))
        return;
    Server().Marketplace->RequestSellItemList(caller, Player()->CharacterData->Character_ID());
}

TARGET_BODY(PlayerRPCManager, ReceiveMarketplaceSellItemList, const List<MarketplaceItem>& items) {
    if (const auto state = MarketplaceManager::Instance()->SellState)
        state->ReceiveSellItemList(items);
}
