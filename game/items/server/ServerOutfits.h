#pragma once

#include "engine/netcode/Connection.h"
#include "game/backend/InventoryRecords.h"
#include "game/items/ItemIdentifier.h"

class PlayerComponents;

/// The authority over what a character wears. It keeps the slots, the bonuses and elements of the gear, the
/// combat proficiency and what others see in step. A request that does not fit changes nothing.
class ServerOutfits : public Component {
public:
    void ServerLoadPlayerEquipments(const Connection& conn, const List<JSONEquipmentSlot>& slots);
    void LoadConsumable(PlayerComponents& player, int slot, const Text& guid);

    void HandleClientEquipItem(const Connection& conn, const Text& guid, int slot);
    void HandleClientUnequipItem(const Connection& conn, const Text& guid);
    void HandleSwapWeapon(const Connection& conn);
    void SwapWeaponOnClients(PlayerComponents& player, bool both);
};
