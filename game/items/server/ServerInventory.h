#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "game/backend/InventoryRecords.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemStruct.h"

class CharacterData;
struct ItemStatus;

/// The authority over every character's bag and coins. It changes them in memory, tells the owner, and has
/// the character's `InventoryQueue` bring the backend up to date; nothing else writes inventory rows.
/// An operation for a connection that has no character in the world does nothing.
class ServerInventory : public NetworkComponent {
public:
    void ServerLoadPlayerItem(const Connection& conn, const List<JSONItem>& items);
    /// The save on leave. It copies the bag and coins at once, so the player may go; after the writes before it,
    /// it stores every difference and then `equipment`. True if all was stored.
    Task<bool> SaveInventory(const Connection& conn, JSONUpdateEquipment equipment);

    /// Each line gives `qty` of a stackable model, or one piece of a unique one. The items reach the bag when the
    /// queue gets to them; coins (`CoinItemId`) are paid out at once.
    void HandleClientAdditem(const Connection& conn, const List<ItemStruct>& items);
    void HandleClientAdditem(const Connection& conn, const ItemStruct& item);
    /// Puts entries that the character once had back into the bag, at once and as they are.
    void ServerLoadExistItem(const Connection& conn, const List<ItemPtr>& items);

    /// The entry of that GUID, or else the first of that model; null if there is none.
    static ItemPtr FindItem(const CharacterData& character, const std::string& id);
    /// Whether a client may give these up: every line at least 1 and naming a GUID or a stackable model, the lines
    /// of an entry together no more than it holds, and no entry locked or worn (quick slots aside).
    static bool CanRemove(const CharacterData& character, const List<ItemStruct>& items);
    /// Takes at once, and at most what is held. A line that names nothing is passed over.
    void Removeitems(const Connection& conn, const List<ItemStruct>& items);
    void Removeitems(const Connection& conn, const ItemStruct& item);

    /// Works out `weight` from the bag.
    static void Weigh(CharacterData& character);

    /// Changes the coins, stores them and tells the owner.
    void ServerUpdateCoin(const Connection& conn, int amount);
    /// Changes them in memory only, for the next write or the save. They stay between 0 and the largest `int`.
    static void ChangeCoins(CharacterData& character, std::int64_t amount);

    void LockedItem(const Connection& conn, const std::string& guid, bool locked);
    /// Stores a piece's durability, level and lock without waiting for the save.
    void StorePiece(const Connection& conn, const std::string& guid);

    void DecreaseEquipmentDurability(CharacterData& character, int slot);
    void DecreasePlayerEquipmentsDurability(const Connection& conn);
    void DecreaseEquipmentDurabilies(CharacterData& character, const std::vector<int>& slots);
    static float GetDecreraseValue(const std::string& modelId);
    static List<StatStruct> SetDefaultItemStatus(const std::vector<ItemStatus>& status);

    // What a client asks for itself. Only an administrator gets whatever they name.

    /// Grants the tutorial's sword if it is due, or food covered by the ingredients last given up.
    void HandleAddRequest(const Connection& conn, const List<ItemStruct>& items);
    void HandleRemoveRequest(const Connection& conn, const List<ItemStruct>& items, bool asIngredients);
    /// The quest rules call this when a client's report has advanced a collection objective.
    void OnObjectiveCollected(const Connection& conn, std::string_view questId, std::string_view objectiveId);
    void UseConsumable(const Connection& conn, const std::string& guid);

private:
    List<ItemPtr> ServerRemoveItem(CharacterData& character, const List<ItemStruct>& items);
    ItemPtr ProcessRemoveItem(CharacterData& character, const ItemStruct& item);
};
