#pragma once

#include "game/core/Engine.h"

/// An item and a quantity. `itemId` is a model id where a kind of item is meant, a GUID where an owned one is.
struct ItemStruct {
    static constexpr bool HasNullFlag = true;

    Text itemId;
    int qty = 0;

    FIELDS(itemId, qty)
    bool operator==(const ItemStruct&) const = default;
};

/// The model id under which coins are stored and granted.
inline constexpr const char* CoinItemId = "CC000";
