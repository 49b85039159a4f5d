#pragma once

#include "game/combat/ItemElemental.h"
#include "game/progression/StatStruct.h"

/// One owned item: a stack, or a unique piece. The bag and the slot that holds it share one record.
struct ItemIdentifier {
    Text itemModelID = "";
    /// The backend's row id, and the key of every look-up by item.
    Text itemGUID = "";
    /// The refine level.
    int itemLevel = 0;
    int itemQty = 0;
    /// A piece at or below 0 is broken.
    float itemDurability = 0;
    /// The piece's own bonuses; when null, those of its model apply.
    List<StatStruct> status;
    List<ItemElemental> itemElemental;
    bool isLocked = false;

    FIELDS(itemModelID, itemGUID, itemLevel, itemQty, itemDurability, status, itemElemental, isLocked)
};

using ItemPtr = std::shared_ptr<ItemIdentifier>;
