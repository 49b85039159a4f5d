#pragma once

#include "game/creatures/townsfolk/NPC_Items.h"
#include "game/items/ItemScriptable.h"

/// The model of that id, if some town character sells it (`Shop`) or makes it (`Craft`); otherwise null.
ItemModel FindOffer(ItemCollectionName kind, const std::string& itemId);

/// The lines that put that many units into a bag: one for a stack, or one for each unique piece.
List<ItemStruct> DeliveryOf(const ItemScriptable& model, int qty);
