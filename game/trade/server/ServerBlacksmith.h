#pragma once

#include "engine/netcode/Connection.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemStruct.h"
#include "game/trade/SmithyRules.h"

class CharacterData;

/// Crafting, repairing and refining. A request that is refused changes nothing and gets no answer.
/// The tables, and the stats of a refined piece, are in `Smithy`.
class ServerBlacksmith : public Component {
public:
    void CraftingItem(const Connection& conn, const List<ItemStruct>& materials, const ItemStruct& craftitem);

    /// Each of these takes the GUID of a piece in the caller's bag. The `Calculate` ones only send the bill.
    void CalculateRepairMaterial(const Connection& conn, const Text& guid);
    void ServerProcessRepair(const Connection& conn, const Text& guid);
    void CalculateRefineMaterial(const Connection& conn, const Text& guid);
    void RefineItem(const Connection& conn, const Text& guid);

    static int RandomChanceOfGettingExtraItems(const CharacterData& characterData);
};
