/*
 * Brings a character's item and coin changes to the backend, one write at a time. Public calls
 * queue jobs, and a single loop runs them in order. A job compares the bag as it stands at its
 * turn with the cached backend rows, sends the difference and repeats it in the cache after
 * success. A failed request marks the cache stale, and the next job that needs the rows loads them
 * again. Closing swaps the live player for a copy of the bag and coins, from which waiting jobs
 * and the final save go on.
 */
#include "game/items/server/InventoryQueue.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/base/DateTime.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/server/SavePauses.h"
#include "game/backend/APIController.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/server/ServerInventory.h"
#include "game/player/CharacterData.h"
#include "game/trade/SmithyRules.h"

namespace {

ItemModel ModelOf(const std::string& id) {
    return MasterData().GetItemData(id);
}

/// Notes in one of the two lists what brings a row to `amount`.
void ListChange(MultiplyItem& changes, const JSONItem& row, int amount) {
    if (amount > row.amount)
        changes.itemAdd.items.push_back({row.item_id, amount - row.amount});
    else if (amount < row.amount)
        changes.itemRemove.items.push_back({row.item_id, row.amount - amount});
}

}  // namespace

InventoryQueue::InventoryQueue(std::shared_ptr<CharacterScriptable> stored, Ref<CharacterData> inPlay)
    : character(std::move(stored)), live(inPlay) {}

// The queue

void InventoryQueue::UpdateAddItemAPI(List<ItemStruct> items, Added callback) {
    Enqueue([this, items = std::move(items), callback = std::move(callback)] { return Add(items, callback); });
}

// A write that has not begun sends what it names as it stands at its turn, so a change to an entry or to the coins
// that such a write already names waits for no write of its own: a client that sells and buys back a thousand times
// a second has its writes come no faster than the backend takes them, and its save does not wait behind thousands.

void InventoryQueue::UpdateRemoveItemAPI(List<ItemPtr> entries) {
    // The waiting write takes the latest record of an entry that it names, should the entry be a new record by now.
    std::vector<Text> unnamed;
    for (ItemPtr& entry : entries) {
        // With A already waiting, a call with A and B replaces the record of A and queues a job
        // for B alone.
        const auto [waiting, fresh] = waitingEntries.try_emplace(entry->itemGUID, entry);
        if (fresh)
            unnamed.push_back(entry->itemGUID);
        else
            waiting->second = std::move(entry);
    }
    if (unnamed.empty())
        return;
    Enqueue([this, unnamed = std::move(unnamed)] {
        List<ItemPtr> named = List<ItemPtr>::Empty();
        // The names are taken out before the write begins, so a change that arrives while it runs
        // queues a job of its own. Each name is still there to take, since only the job that was
        // queued for it removes it.
        for (const Text& guid : unnamed)
            named.push_back(waitingEntries.extract(guid).mapped());
        return WriteEntries(named);
    });
}

void InventoryQueue::UpdateCoinAPI() {
    // A flag that was already set means a waiting job will read the new sum at its turn.
    if (std::exchange(coinsWaiting, true))
        return;
    Enqueue([this] {
        // Cleared before the coins are read: a change during the write must queue another one.
        coinsWaiting = false;
        return WriteCoins();
    });
}

void InventoryQueue::Close() {
    // A second call must not run on, as there is no live player left to copy.
    if (!live)
        return;
    for (const auto& [guid, entry] : live->ItemInServerbBag)
        keptBag.TryAdd(guid, std::make_shared<ItemIdentifier>(*entry));
    keptCoins = live->coin;
    live = nullptr;
}

Task<bool> InventoryQueue::Save(JSONUpdateEquipment equipment) {
    // Closing first fixes what is saved. The job then runs behind those already queued, and the
    // returned task completes when it ends.
    Close();
    const CompletionSource<bool> done;
    Enqueue([this, equipment = std::move(equipment), done] { return WriteAll(equipment, done); });
    return done.GetTask();
}

void InventoryQueue::Enqueue(Job job) {
    jobs.push_back(std::move(job));
    // A size of 1 means that the queue was empty and no loop is running; otherwise the running
    // loop will get to the job. The loop is given a shared pointer, which keeps the queue alive
    // until its jobs are done, so the queue itself must be owned by one.
    if (jobs.size() == 1)
        Work(shared_from_this()).Forget();
}

Task<void> InventoryQueue::Work(std::shared_ptr<InventoryQueue> queue) {
    // A job stays in the queue while it runs, which is what makes the next one wait.
    for (; !queue->jobs.empty(); queue->jobs.pop_front()) {
        try {
            co_await queue->jobs.front()();
        } catch (const std::exception&) {
            LogCurrentException("an inventory write");
            // The failed job may have changed the backend before it threw, so the rows can no
            // longer be relied on. The loop then drops the job and goes on with the next.
            queue->stale = true;
        }
    }
}

// Adding

Task<void> InventoryQueue::Add(List<ItemStruct> items, Added callback) {
    // The bag is filled first, then the stacks are written together, and the callback gets the
    // entries last, whether or not that write succeeded. An item that could not be added is left
    // out of them.
    List<ItemPtr> added = List<ItemPtr>::Empty();
    std::vector<ItemModel> stacks;
    Requests raised;
    for (const ItemStruct& item : items) {
        const ItemModel model = ModelOf(item.itemId);
        ItemPtr entry;
        if (model->isMultipleItem) {
            const auto [stack, created] = co_await AddStack(model, item.qty);
            entry = stack;
            // A new row was created with the full quantity, so only a raise of an existing stack
            // counts as a request still to be told.
            if (stack && !created)
                raised.emplace_back(model->itemId, item.qty);
        } else {
            entry = co_await AddPiece(model);
        }
        if (!entry)
            continue;
        added.push_back(entry);
        if (model->isMultipleItem)
            stacks.push_back(model);
        // Asked anew for each item, as the player may have left during a wait.
        if (live)
            ServerInventory::Weigh(*live);
    }
    co_await WriteStacks(stacks, raised);
    callback(added);
}

Task<InventoryQueue::Stacked> InventoryQueue::AddStack(ItemModel model, int qty) {
    std::optional<JSONItem> row;
    bool created = false;
    // A stack already held needs no row here: WriteStacks settles the difference later.
    if (!StackOf(Held(), model->itemId)) {
        if (!co_await RefreshRows())
            row = std::nullopt;
        else if (const JSONItem* cached = RowWith(&JSONItem::model_id, model->itemId))
            row = *cached;
        else {
            row = co_await CreateStack(model, qty);
            created = row.has_value();
        }
    }

    // Looked for again: the player may have bought some back meanwhile.
    ItemPtr entry = StackOf(Held(), model->itemId);
    if (!entry && row) {
        // The entry starts from nothing, because a cached row can still count what the bag has
        // already given away. If the row says 4 and 3 are added, the bag holds 3 and WriteStacks
        // removes 1. This is a copy, so the cached row keeps its amount for that comparison.
        row->amount = 0;
        entry = Held()[row->item_id] = EntryOf(*row, *model);
    }
    if (entry)
        Raise(*entry, qty);
    else
        LogInfo("[Backend] Fail to create item : {} of character : {}", model->item_master_id,
                character->character_name);
    co_return Stacked{entry, created};
}

Task<ItemPtr> InventoryQueue::AddPiece(ItemModel model) {
    // The model must be equipment, since a cast to a reference throws on anything else.
    const auto& equipment = dynamic_cast<const Equipable_ScriptableObject&>(*model);
    const auto row = co_await CreatePiece(model, {.itemDurability = equipment.maxDurability});
    if (!row)
        co_return nullptr;

    // The backend's row comes first because its id becomes the guid in the bag. The bag is fetched
    // after the wait, in case the queue was closed meanwhile.
    const ItemPtr entry = Held()[row->item_id] = EntryOf(*row, *model);
    // EntryOf fills the status only for a level above 0, so a new piece gets its default one here.
    entry->status = ServerInventory::SetDefaultItemStatus(equipment.Status);
    co_return entry;
}

// Storing what has changed

Task<void> InventoryQueue::WriteEntries(List<ItemPtr> entries) {
    // Pieces go out one by one, while stacks are gathered so that their changes share requests.
    // The entries serve only to name model and guid; amounts and state are read from the bag
    // later.
    std::vector<ItemModel> stacks;
    for (const ItemPtr& entry : entries) {
        const ItemModel model = ModelOf(entry->itemModelID);
        if (model->isMultipleItem)
            stacks.push_back(model);
        else
            co_await WritePiece(model, entry->itemGUID);
    }
    co_await WriteStacks(stacks);
}

Task<void> InventoryQueue::WritePiece(ItemModel model, Text guid) {
    if (!co_await RefreshRows())
        co_return;
    // Whether the bag still has the piece and whether the backend has a row decide between
    // creating, updating and deleting.
    const ItemPtr piece = Held().Get(guid);
    const Text id = RowId(guid);
    const JSONItem* row = RowWith(&JSONItem::item_id, id);

    if (piece && !row) {
        if (const auto created = co_await CreatePiece(model, *piece))
            newRowIds[guid] = created->item_id;
    } else if (piece) {
        const auto update = UpdateOf(*row, *piece);
        if (update && Note(co_await APIController::UpdateUniqueItemData(character->token, *update)))
            *RowWith(&JSONItem::item_id, id) = {model->itemId,    id, 1, update->durability, update->forging_level,
                                                update->is_locked};
    } else if (row &&
               Note(co_await APIController::DeleteUniqueItemData(character->token, character->character_id, id))) {
        Report(fmt::format("Lost Unique : {} from inventory.", model->itemId));
        std::erase_if(Rows(), [&](const JSONItem& cached) { return cached.item_id == id; });
    } else {
        // Reached when the deletion failed, and also when there was neither a piece nor a row.
        LogInfo("[Backend] Fail to DELETE Unique item : {} of player : {}", model->item_master_id,
                character->character_name);
    }
}

Task<void> InventoryQueue::WriteStacks(std::vector<ItemModel> models, Requests raised) {
    // Amounts come from the bag, not from the requests, so raises and sales made since then are
    // included.
    MultiplyItem changes;
    std::set<std::string> seen;
    // Stacks whose rows lack just what was asked for are told as it was asked, a line for each request.
    std::map<std::string, Text> asAsked;
    for (const ItemModel& model : models) {
        // A model may be listed several times, but its difference must be counted once.
        if (!seen.insert(model->itemId).second)
            continue;
        // Checked for each model, since a failed creation below makes the rows stale. Giving up
        // drops what was collected, but a later comparison finds the same differences again.
        if (!co_await RefreshRows())
            co_return;
        const ItemPtr stack = StackOf(Held(), model->itemId);
        const int amount = stack ? stack->itemQty : 0;
        if (const JSONItem* row = RowWith(&JSONItem::model_id, model->itemId)) {
            // With 10 in the row and requests for 3 and 2, a bag of 15 is told as lines of 3 and
            // 2. If one was sold meanwhile, the bag has 14 and a single add of 4 is sent.
            if (amount > row->amount && amount - row->amount == AskedFor(raised, model->itemId))
                asAsked[model->itemId] = row->item_id;
            else
                ListChange(changes, *row, amount);
        } else if (amount > 0) {
            co_await CreateStack(model, amount);
        }
    }
    // Walks the requests rather than the map, which keeps their order and their repeated models.
    std::vector<JSONItemUpdate> requested;
    for (const auto& [modelId, qty] : raised)
        if (const auto row = asAsked.find(modelId); row != asAsked.end())
            requested.push_back({row->second, qty});
    changes.itemAdd.items.insert(changes.itemAdd.items.begin(), requested.begin(), requested.end());

    for (const JSONUpdateInventory& update : {changes.itemAdd, changes.itemRemove})
        if (!update.items.empty() && !co_await ChangeAmounts(update))
            LogInfo("[Backend] Fail to UPDATE item : {} of player : {}", update.items.front().item_id,
                    character->character_name);
}

// Gives -1 for a quantity that is not positive or a sum that would overflow. That never equals a
// real raise, so the caller falls back to the plain difference.
int InventoryQueue::AskedFor(const Requests& raised, const std::string& modelId) {
    int total = 0;
    for (const auto& [id, qty] : raised)
        if (id == modelId) {
            if (qty <= 0 || qty > std::numeric_limits<int>::max() - total)
                return -1;
            total += qty;
        }
    return total;
}

Task<void> InventoryQueue::WriteCoins() {
    if (!co_await RefreshRows())
        co_return;
    if (const JSONItem* row = RowWith(&JSONItem::model_id, CoinItemId)) {
        // With 100 in the row, 130 coins send an add of 30 and 80 coins a removal of 20.
        const int change = Coins() - row->amount;
        co_await ChangeAmounts({change > 0 ? "add" : "remove", {{row->item_id, std::abs(change)}}});
    } else if (const ItemModel coin = ModelOf(CoinItemId)) {
        co_await CreateStack(coin, Coins());
    }
}

// The save

Task<void> InventoryQueue::WriteAll(JSONUpdateEquipment equipment, CompletionSource<bool> done) {
    bool stored = false, worn = false;
    try {
        for (std::size_t failures = 0;; ++failures) {
            // Once stored, the differences are not sent again; further rounds only retry the
            // equipment.
            stored = stored || co_await WriteDifferences();

            // Slots name guids of the bag, but the backend knows rows. The translation starts from
            // the original in each round, as WriteDifferences may just have found the row of a new
            // piece.
            JSONUpdateEquipment byRow = equipment;
            for (auto& slot : byRow.equipment_preset)
                if (const ItemPtr entry = Held().Get(slot.item_id); entry && RowOf(*entry))
                    slot.item_id = RowOf(*entry)->item_id;
            worn = co_await APIController::UpdateEquipment(character->token, byRow);
            if (stored && worn)
                break;
            const std::optional<float> pause = PauseAfter(failures);
            // No pause means that the attempts are used up.
            if (!pause)
                break;
            co_await Delay(*pause);
        }
    } catch (const std::exception&) {
        LogCurrentException("the inventory's save");
    }
    // Reached after an exception too, so whoever awaits the save gets an answer.
    done.Complete(stored && worn);
}

Task<bool> InventoryQueue::WriteDifferences() {
    if (!co_await RefreshRows())
        co_return false;
    // Must come before the comparison: a row whose creation succeeded but whose reply was lost is
    // taken over here instead of being created twice.
    AdoptRows();
    const auto [multiple, single] = AssignInventory();
    // Set before sending, because this request does not update the cache. Whatever its outcome,
    // the rows must be loaded again before their next use.
    stale = true;
    if (!co_await APIController::UpdatePlayerInventory(character->token, character, multiple, single))
        co_return false;
    if (multiple.itemCreate.empty() && single.uniqueCreate.empty())
        co_return true;

    // The equipment may name one of the new rows.
    if (!co_await RefreshRows())
        co_return false;
    AdoptRows();
    co_return true;
}

// A piece without a row takes over a row of its model that no piece stands for.
void InventoryQueue::AdoptRows() {
    std::set<std::string> claimed;
    // Known ids are claimed first, so that a piece without a row cannot take the row of one that
    // comes later in the bag.
    for (const auto& [guid, entry] : Held())
        claimed.insert(RowId(guid));
    for (const auto& [guid, entry] : Held()) {
        if (RowOf(*entry))
            continue;
        const auto spare = std::ranges::find_if(Rows(), [&](const JSONItem& row) {
            return row.model_id == entry->itemModelID && !claimed.contains(row.item_id);
        });
        // Claimed at once, so that two pieces of the same model get different rows.
        if (spare != Rows().end())
            claimed.insert(newRowIds[guid] = spare->item_id);
    }
}

InventoryQueue::Differences InventoryQueue::AssignInventory() {
    Differences changes;
    // Holds addresses within the row list, so the rows must not be changed before the end of this
    // method. A null from an entry without a row does no harm, as no row has that address.
    std::set<const JSONItem*> matched;
    const auto listStack = [&](const ItemScriptable& model, const JSONItem* row, int amount) {
        if (row)
            ListChange(changes.multiple, *row, amount);
        else if (amount > 0)
            changes.multiple.itemCreate.push_back({character->character_id, model.item_master_id, amount});
    };

    for (const auto& [guid, entry] : Held()) {
        const ItemModel model = ModelOf(entry->itemModelID);
        const JSONItem* row = RowOf(*entry);
        matched.insert(row);
        if (model->isMultipleItem)
            listStack(*model, row, entry->itemQty);
        else if (!row)
            changes.single.uniqueCreate.push_back(CreationOf(*model, *entry));
        else if (const auto update = UpdateOf(*row, *entry))
            changes.single.uniqueUpdate.push_back(*update);
    }
    for (const JSONItem& row : Rows()) {
        // A row of an unknown model never reached the bag, and is left as it is.
        const ItemModel model = ModelOf(row.model_id);
        // Coins are not matched through the bag; without this test their row would be emptied
        // here. They are compared on their own below.
        if (!model || matched.contains(&row) || row.model_id == CoinItemId)
            continue;
        // What the bag no longer holds goes down to 0. A piece is listed for removal here and for
        // deletion below.
        ListChange(changes.multiple, row, 0);
        if (!model->isMultipleItem)
            changes.single.uniqueDelete.push_back(row.item_id);
    }
    if (const ItemModel coin = ModelOf(CoinItemId))
        listStack(*coin, RowWith(&JSONItem::model_id, CoinItemId), Coins());
    return changes;
}

// Requests

Task<bool> InventoryQueue::RefreshRows() {
    if (!stale)
        co_return true;
    const auto take = [self = shared_from_this()](std::optional<JSONLoadInventory> reply) {
        if (!reply || !reply->status || !reply->data)
            return;
        // Replaces the whole list, so pointers from RowWith do not outlive a refresh and are
        // fetched after it.
        self->Rows() = std::move(reply->data->item_list);
        self->stale = false;
    };
    co_await APIController::LoadItemInventory(character->token, character->character_id, take);
    // Still stale means that no usable reply came, and callers then leave the rows alone.
    co_return !stale;
}

Task<std::optional<JSONItem>> InventoryQueue::CreateStack(ItemModel model, int amount) {
    const auto reply = co_await APIController::CreateItemInventory(
        character->token, {character->character_id, model->item_master_id, amount});
    const auto row = CacheNewRow({.model_id = model->itemId, .amount = amount}, reply);
    if (row && model->itemId == CoinItemId)
        Report(fmt::format("New Coin Add : {}.", amount));
    else if (row)
        Report(fmt::format("Got new : {} | Amount : {} to inventory.", model->itemId, amount));
    co_return row;
}

Task<std::optional<JSONItem>> InventoryQueue::CreatePiece(ItemModel model, ItemIdentifier piece) {
    const auto reply = co_await APIController::CreateUniqueItemData(character->token, CreationOf(*model, piece));
    const auto row = CacheNewRow({model->itemId, {}, 1, piece.itemDurability, piece.itemLevel, piece.isLocked}, reply);
    if (row)
        Report(fmt::format("Got Unique : {} | GUID : {} to inventory at {}.", model->itemId, row->item_id,
                           DateTime::Now().ToString()));
    else
        LogInfo("[Backend] Fail to CREATE Unique item : {} of player : {}", model->item_master_id,
                character->character_name);
    co_return row;
}

std::optional<JSONItem> InventoryQueue::CacheNewRow(JSONItem row, const std::optional<JSONLoadItemDetail>& reply) {
    // A reply without a guid counts as failed, since the row could not be addressed later. Noting
    // it makes the rows stale, and a row that was made after all shows up at the next load.
    const bool made = reply && reply->status && reply->data && !reply->data->guid.empty();
    if (!Note(made) || !reply || !reply->data)
        return std::nullopt;
    row.item_id = reply->data->guid;
    return Rows().emplace_back(std::move(row));
}

Task<bool> InventoryQueue::ChangeAmounts(JSONUpdateInventory update) {
    if (!Note(co_await APIController::UpdateItemInventory(character->token, character->character_id, update)))
        co_return false;

    const bool adds = update.type == "add";
    for (const auto& [id, amount] : update.items) {
        JSONItem* row = RowWith(&JSONItem::item_id, id);
        if (!row)
            continue;
        // Repeats the accepted change in the cache, which spares loading the rows again.
        row->amount += adds ? amount : -amount;
        if (row->model_id == CoinItemId)
            Report(fmt::format("Coin Update : {}.", adds ? amount : -amount));
        else
            Report(fmt::format("{} : {} | Amount : {} to inventory.", adds ? "Add" : "Remove", row->model_id, amount));
    }
    // An emptied stack leaves the cache, so the next gain creates a row. The coin row stays even
    // at 0, where WriteCoins expects to find it.
    std::erase_if(Rows(), [](const JSONItem& row) { return row.amount <= 0 && row.model_id != CoinItemId; });
    co_return true;
}

bool InventoryQueue::Note(bool succeeded) {
    // Only ever sets the mark; RefreshRows alone clears it. The result is passed through so that a
    // request can be wrapped in a condition.
    stale |= !succeeded;
    return succeeded;
}

// The bag and the rows

ItemPtr InventoryQueue::StackOf(const Bag& bag, const std::string& modelId) {
    for (const auto& [guid, entry] : bag)
        if (entry->itemModelID == modelId)
            return entry;
    return nullptr;
}

void InventoryQueue::Raise(ItemIdentifier& entry, int qty) {
    // Stops at the largest int: with room for 7 more, a raise of 10 adds 7. The room is worked out
    // by subtraction, so the sum itself cannot overflow.
    entry.itemQty += std::min(qty, std::numeric_limits<int>::max() - entry.itemQty);
}

ItemPtr InventoryQueue::EntryOf(const JSONItem& row, const ItemScriptable& model) {
    const auto entry = std::make_shared<ItemIdentifier>(
        ItemIdentifier{.itemModelID = row.model_id, .itemGUID = row.item_id, .isLocked = row.is_locked});
    // A piece counts as 1 whatever its row says.
    entry->itemQty = model.isMultipleItem ? row.amount : 1;
    if (const auto* equipment = model.Successes<Equipable_ScriptableObject>()) {
        entry->itemLevel = row.forging_level;
        entry->itemDurability = row.durability;
        entry->itemElemental = equipment->PieceElements();
        // At level 0 the status stays empty, and the caller has to fill it.
        if (entry->itemLevel > 0)
            entry->status = Smithy::RewriteEnhanceStat(equipment->Status, entry->itemLevel, model.rarity);
    }
    return entry;
}

InventoryQueue::Bag& InventoryQueue::Held() {
    // Closing changes which bag this is, so ask again after a wait instead of keeping the
    // reference.
    return live ? live->ItemInServerbBag : keptBag;
}

int InventoryQueue::Coins() const {
    // A debt counts as 0, as the backend is sent amounts of coins held.
    return std::max(0, live ? live->coin : keptCoins);
}

List<JSONItem>& InventoryQueue::Rows() const {
    // The cache is the character's own inventory list, so changes made through this reference are
    // seen by its other holders.
    return character->inventory->item_list;
}

JSONItem* InventoryQueue::RowWith(Text JSONItem::* key, const std::string& value) const {
    const auto row = std::ranges::find(Rows(), value, key);
    return row == Rows().end() ? nullptr : &*row;
}

JSONItem* InventoryQueue::RowOf(const ItemIdentifier& entry) const {
    // A stack may sit in the bag under a guid that is not its row's id, so its model serves as
    // second key. Pieces have no such fallback, because two of one model are different things.
    if (JSONItem* own = RowWith(&JSONItem::item_id, RowId(entry.itemGUID)))
        return own;
    return ModelOf(entry.itemModelID)->isMultipleItem ? RowWith(&JSONItem::model_id, entry.itemModelID) : nullptr;
}

Text InventoryQueue::RowId(const Text& guid) const {
    const auto found = newRowIds.find(guid);
    return found == newRowIds.end() ? guid : found->second;
}

JSONCreateUniqueItem InventoryQueue::CreationOf(const ItemScriptable& model, const ItemIdentifier& piece) const {
    return {.character_id = character->character_id,
            .item_master_id = model.item_master_id,
            .model_id = model.itemId,
            .amount = 1,
            .forging_level = piece.itemLevel,
            .durability = piece.itemDurability,
            .is_locked = piece.isLocked};
}

std::optional<JSONUpdateUniqueItem> InventoryQueue::UpdateOf(const JSONItem& row, const ItemIdentifier& piece) const {
    // Only these three values of a piece can differ from its row; if they agree, no request is
    // needed.
    if (row.durability == piece.itemDurability && row.forging_level == piece.itemLevel &&
        row.is_locked == piece.isLocked)
        return std::nullopt;
    return {{character->character_id, row.item_id, 1, piece.itemLevel, piece.itemDurability, piece.isLocked}};
}

void InventoryQueue::Report(const std::string& deed) const {
    LogInfo("[{}][Backend] Character : {} | {}", DateTime::Now().ToString(), character->character_name, deed);
}
