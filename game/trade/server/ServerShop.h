#pragma once

#include "engine/netcode/Connection.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemStruct.h"

class CharacterData;

/// Buying from the town's shops, selling to them, and buying back what was sold during the same visit.
/// A bill that is refused changes nothing and gets no answer.
class ServerShop : public Component {
public:
    /// `buyItem` names a model.
    void CheckBill(const Connection& conn, const ItemStruct& buyItem);
    /// Each line names a bag entry.
    void PayBill(const Connection& conn, const List<ItemStruct>& soldItem);
    /// `buyItem` names the entry that was sold.
    void CheckBuybackBill(const Connection& conn, const ItemStruct& buyItem);
};
