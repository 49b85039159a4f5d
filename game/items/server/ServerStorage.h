#pragma once

#include "engine/netcode/Connection.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemStruct.h"

class CharacterData;

/// The rule for depositing into a character's storage. No feature uses it, and storage is not stored.
class ServerStorage : public Component {
public:
    /// Leaves the bag as it is.
    void HandleUserDepositItem(const Connection& conn, const List<ItemStruct>& items);
    /// Takes the entry out of the bag if all of it was deposited.
    void RecheckItemQty(CharacterData& character, const ItemIdentifier& entry, int deposited, int inBag);
};
