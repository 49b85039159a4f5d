#pragma once

#include "engine/netcode/Connection.h"
#include "game/trade/MarketplaceItem.h"

/// The players' listings, which last until the server stops. They can be made and looked at, and nothing else.
class ServerMaeketplace : public Component {
public:
    /// Takes the item out of the caller's bag. `itemData` names a bag entry, or else a stackable model.
    void CreateMarketplaceItem(const Connection& conn, const ItemIdentifier& itemData, int price);
    void RequestMarketItem(const Connection& conn) const;
    void RequestSellItemList(const Connection& conn, const Text& sellerID) const;

private:
    void RegisterItemToMarket(const Text& seller, const ItemPtr& itemData, int price);

    /// By item model.
    OrderedMap<Text, MarketplaceItemPack> _currentItemOnMarket;
};
