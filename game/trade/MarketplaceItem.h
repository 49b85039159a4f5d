#pragma once

#include "game/items/ItemIdentifier.h"

/// One listing on the market.
struct MarketplaceItem {
    static constexpr bool HasNullFlag = true;

    Text placementID;
    /// The seller's character id.
    Text ownerID;
    int price = 0;
    /// In seconds since 1970.
    std::int64_t registered_timestamp = 0;
    bool isActive = false;
    ItemPtr item;

    FIELDS(placementID, ownerID, price, registered_timestamp, isActive, item)

    std::int64_t expired_timestamp() const { return registered_timestamp + std::int64_t{24} * 60 * 60; }
};

/// The listings of one item model, oldest first.
struct MarketplaceItemPack {
    static constexpr bool HasNullFlag = true;

    Text modelId;
    /// The number of listings.
    int qty = 0;
    List<MarketplaceItem> items;

    FIELDS(modelId, qty, items)
};
