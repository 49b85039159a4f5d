#pragma once

#include <deque>
#include <map>
#include <set>

#include "game/backend/InventoryRecords.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemScriptable.h"

class CharacterData;
class CharacterScriptable;

/// One character's inventory writes, first in, first out. It outlives the player.
///
/// The bag and the coins are the truth. When its turn comes, a write sends the difference between them and the
/// cached rows, so none can count twice and one that fails is made good by the next, or by the save. The cache
/// changes only on success; after a failure, whose outcome is unknown, the rows are read again first.
class InventoryQueue : public std::enable_shared_from_this<InventoryQueue> {
public:
    using Bag = OrderedMap<Text, ItemPtr>;
    using Added = std::function<void(const List<ItemPtr>&)>;

    InventoryQueue(std::shared_ptr<CharacterScriptable> stored, Ref<CharacterData> inPlay);

    /// Puts the items into the bag one by one, a new entry once the backend has given it an id, and then calls
    /// back with the entries. What the backend will not create is not added.
    void UpdateAddItemAPI(List<ItemStruct> items, Added callback);
    /// Stores entries that have changed in the bag, come back into it or left it.
    void UpdateRemoveItemAPI(List<ItemPtr> entries);
    void UpdateCoinAPI();

    /// Lets go of the player and goes on with a copy of the bag and coins.
    void Close();
    bool IsClosed() const { return !live; }
    /// Closes; then, in its turn, stores every difference and the equipment.
    Task<bool> Save(JSONUpdateEquipment equipment);

    /// The bag's entry of a stackable model, or null.
    static ItemPtr StackOf(const Bag& bag, const std::string& modelId);
    /// Adds to an entry as much as it can still count.
    static void Raise(ItemIdentifier& entry, int qty);
    /// The bag entry that a row stands for.
    static ItemPtr EntryOf(const JSONItem& row, const ItemScriptable& model);

private:
    using Job = std::function<Task<void>()>;
    /// Model ids and quantities, in the order asked for.
    using Requests = std::vector<std::pair<std::string, int>>;
    struct Stacked {
        ItemPtr entry;
        /// Made with its row, which therefore already holds the quantity.
        bool created = false;
    };
    struct Differences {
        MultiplyItem multiple;
        SingleItem single;
    };

    void Enqueue(Job job);
    static Task<void> Work(std::shared_ptr<InventoryQueue> queue);

    Task<void> Add(List<ItemStruct> items, Added callback);
    Task<Stacked> AddStack(ItemModel model, int qty);
    Task<ItemPtr> AddPiece(ItemModel model);
    Task<void> WriteEntries(List<ItemPtr> entries);
    Task<void> WritePiece(ItemModel model, Text guid);
    Task<void> WriteStacks(std::vector<ItemModel> models, Requests raised = {});
    static int AskedFor(const Requests& raised, const std::string& modelId);
    Task<void> WriteCoins();
    Task<void> WriteAll(JSONUpdateEquipment equipment, CompletionSource<bool> done);
    Task<bool> WriteDifferences();
    Differences AssignInventory();
    void AdoptRows();

    // One request each. They keep the cache, or mark it stale.
    Task<bool> RefreshRows();
    Task<std::optional<JSONItem>> CreateStack(ItemModel model, int amount);
    Task<std::optional<JSONItem>> CreatePiece(ItemModel model, ItemIdentifier piece);
    Task<bool> ChangeAmounts(JSONUpdateInventory update);
    std::optional<JSONItem> CacheNewRow(JSONItem row, const std::optional<JSONLoadItemDetail>& reply);
    bool Note(bool succeeded);

    Bag& Held();
    int Coins() const;
    List<JSONItem>& Rows() const;
    JSONItem* RowWith(Text JSONItem::* key, const std::string& value) const;
    JSONItem* RowOf(const ItemIdentifier& entry) const;
    Text RowId(const Text& guid) const;
    JSONCreateUniqueItem CreationOf(const ItemScriptable& model, const ItemIdentifier& piece) const;
    std::optional<JSONUpdateUniqueItem> UpdateOf(const JSONItem& row, const ItemIdentifier& piece) const;
    void Report(const std::string& deed) const;

    std::shared_ptr<CharacterScriptable> character;
    Ref<CharacterData> live;
    Bag keptBag;
    int keptCoins = 0;

    std::deque<Job> jobs;
    /// The entries that writes not yet begun will send, by GUID, each as its latest record; and whether a write of the
    /// coins waits.
    std::map<Text, ItemPtr> waitingEntries;
    bool coinsWaiting = false;
    bool stale = false;
    /// By GUID, for a piece that was bought back: it keeps its GUID, but its row is a new one.
    std::map<std::string, Text> newRowIds;
};
