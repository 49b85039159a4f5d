/*
 * Changes a player's bag, coins and equipment wear in memory, tells the owner by RPC and passes
 * changes to the player's queue for storing. Loading fills the bag and then attaches a component
 * with the queue. Operations that start from a connection mostly find it through `BelongingsOf`,
 * and so do nothing before the load or once the queue is closed. Requests from clients are checked
 * first and then take the same adding and removing paths as the server's own changes.
 */
#include "game/items/server/ServerInventory.h"

#include <algorithm>

#include "engine/netcode/NetworkServer.h"
#include "game/account/server/CharacterData.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/ChestData.h"
#include "game/items/Consumable_ScriptableObject.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/server/InventoryQueue.h"
#include "game/items/server/ServerOutfits.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerStatus.h"

namespace {

// Durability lost by each piece given to `DecreaseEquipmentDurabilies`, whatever its rarity.
// `GetDecreraseValue` supplies the loss for the single-slot call instead.
constexpr float WearOnDeath = 20;

using Counts = std::map<std::string, std::int64_t>;

/// What the server keeps on a player's object for its inventory.
class Belongings : public PlayerElements {
public:
    // Set in the same statement that adds the component. `BelongingsOf` reads it without a null
    // check, so a component must not be left without one.
    std::shared_ptr<InventoryQueue> queue;
    bool tutorialSwordDue = false;
    /// By model: what the client last gave up, and may now turn into food.
    Counts ingredients;

    CharacterData& Character() const { return *Player()->CharacterData; }
    PlayerRPCManager& RPC() const { return *Player()->RPC; }

    // Sends the weight as it stands, so a caller that has changed the bag must have it weighed
    // first.
    void TellChanged(const List<ItemPtr>& entries) const {
        RPC().TargetUpdateItem(Owner(), entries, Character().weight);
        RPC().TargetFetchQuestProgress(Owner(), entries);
    }

private:
    // Writes still on their way must not take a player that has gone for an empty bag.
    void OnDestroy() override { queue->Close(); }
};

/// Empty before the bag is loaded, and once its save has begun.
Ref<Belongings> BelongingsOf(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const Ref<Belongings> own = player ? player->GetComponent<Belongings>() : nullptr;
    // The object can outlast the closing of its queue. A change made after that would miss the
    // copy being saved, so the player counts as absent.
    return own && !own->queue->IsClosed() ? own : nullptr;
}

// Null for an unknown id. Code that starts from a bag entry uses the result unchecked, which holds
// because loading skips rows of unknown models and adding refuses them.
ItemModel ModelOf(const std::string& id) {
    return MasterData().GetItemData(id);
}

bool IsGrantable(const ItemStruct& item) {
    return item.qty >= 1 && ModelOf(item.itemId);
}

/// In a slot other than the quick slots.
bool IsWorn(const CharacterData& character, const ItemIdentifier& entry) {
    return std::ranges::any_of(character.Equipments(), [&](const auto& slot) {
        return !EquipmentSlots::IsQuickSlot(slot.first) && slot.second->itemGUID == entry.itemGUID;
    });
}

/// Every portion takes one of its dish's main ingredient, which is all that cooking without a recipe needs.
/// A spoilt portion takes one of any material.
bool IsCookedFrom(const List<ItemStruct>& dishes, Counts ingredients) {
    // `ingredients` is a copy, so it can be used up here. With 3 of one material, 2 portions of
    // its dish leave 1, which still covers 1 spoilt portion but not 2. Spoilt portions must be
    // covered by a single material: 1 each of two materials does not cover 2.
    std::int64_t spoilt = 0;
    for (const ItemStruct& dish : dishes) {
        if (dish.itemId == RottenFoodId) {
            spoilt += dish.qty;
            continue;
        }
        // Unchecked, because `HandleAddRequest` has already tested every line with `IsGrantable`.
        // That test also rules out a negative quantity, which would add to the ingredients here.
        const auto* food = ModelOf(dish.itemId)->Successes<Consumable_ScriptableObject>();
        if (!food || food->CookMethod == CookMethod::none || food->craftData.requireMaterials.empty())
            return false;
        // A material that was not given up starts at 0, so the first portion takes it below zero
        // and the dishes are refused.
        auto& left = ingredients[food->craftData.requireMaterials.front().itemId];
        left -= dish.qty;
        if (left < 0)
            return false;
    }
    return std::ranges::any_of(ingredients, [&](const auto& left) { return left.second >= spoilt; });
}

/// False for a piece that was broken already.
bool Wear(const Connection& conn, ItemIdentifier& piece, float loss) {
    if (piece.itemDurability <= 0)
        return false;
    piece.itemDurability -= loss;
    // Reached once as a piece breaks, since a broken one has returned above. The test is not for
    // exactly 0 because a loss can overshoot: 10 less 20 is -10.
    if (piece.itemDurability <= 0)
        Server().Status->UpdateStatWhenItemBroke(conn, piece);
    return true;
}

}  // namespace

// Loading and saving

void ServerInventory::ServerLoadPlayerItem(const Connection& conn, const List<JSONItem>& items) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const auto stored = Tavrin::Account::CharacterData::GetByConnection(conn.Id());
    if (!player || !stored)
        return;

    CharacterData& character = *player->CharacterData;
    for (const JSONItem& row : items) {
        // Coins have a row of their own but are kept in `coin`, not as a bag entry.
        if (row.model_id == CoinItemId)
            continue;
        if (const ItemModel model = ModelOf(row.model_id))
            character.ItemInServerbBag[row.item_id] = InventoryQueue::EntryOf(row, *model);
        else
            LogWarning("[Server] Item {} is of the unknown model {}, and stays in the backend.", row.item_id,
                       row.model_id);
    }
    Weigh(character);
    // From here `BelongingsOf` finds the player and other operations can start, so the bag has to
    // be filled and weighed by now.
    player->GetObject().GetOrAddComponent<Belongings>()->queue = std::make_shared<InventoryQueue>(stored, character);
}

Task<bool> ServerInventory::SaveInventory(const Connection& conn, JSONUpdateEquipment equipment) {
    // The player may be out of the registry by now.
    const Ref<NetworkObject> object = conn.FirstObject();
    // Taken straight from the object where there is one, without the closed check of
    // `BelongingsOf`, so a save still reaches a queue that has been closed.
    const Ref<Belongings> own = object ? object->GetComponent<Belongings>() : BelongingsOf(conn);
    if (own)
        return own->queue->Save(std::move(equipment));

    // Completed at once, so that a caller awaiting the save gets false instead of waiting forever.
    const CompletionSource<bool> nothingStored;
    nothingStored.Complete(false);
    return nothingStored.GetTask();
}

// Adding

void ServerInventory::HandleClientAdditem(const Connection& conn, const ItemStruct& item) {
    HandleClientAdditem(conn, List<ItemStruct>{item});
}

void ServerInventory::HandleClientAdditem(const Connection& conn, const List<ItemStruct>& items) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own)
        return;

    List<ItemStruct> forBag;
    for (const ItemStruct& item : items) {
        // Tested before the coin branch, so a line of coins with a negative quantity cannot take
        // coins away. A refused line is logged and the others still go ahead.
        if (!IsGrantable(item))
            LogWarning("[Server] Cannot add {} of the item \"{}\".", item.qty, item.itemId);
        else if (item.itemId == CoinItemId)
            ServerUpdateCoin(conn, item.qty);
        else
            forBag.push_back(item);
    }
    // The callback runs when the queue has dealt with the items, perhaps after the player has left
    // or begun to save. It therefore checks the component and the queue again.
    own->queue->UpdateAddItemAPI(std::move(forBag), [own](List<ItemPtr> added) {
        if (!own || own->queue->IsClosed())
            return;
        // The owner has already heard of an entry that left the bag during the wait.
        std::erase_if(added, [&](const ItemPtr& entry) {
            // Compares the records themselves, not just the GUIDs, so an entry since replaced by
            // another record is dropped as well.
            return own->Character().ItemInServerbBag.Get(entry->itemGUID) != entry;
        });
        own->TellChanged(added);
    });
}

void ServerInventory::ServerLoadExistItem(const Connection& conn, const List<ItemPtr>& items) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own)
        return;

    auto& bag = own->Character().ItemInServerbBag;
    List<ItemPtr> merged = List<ItemPtr>::Empty();
    for (const ItemPtr& item : items) {
        const bool stacks = ModelOf(item->itemModelID)->isMultipleItem;
        // A stack is matched by model, since the bag may by now hold one under another GUID; a
        // unique piece is matched by its own GUID. If 3 come back to a stack of 5, the stack is
        // raised by 3. A piece that is already in the bag is left alone.
        ItemPtr entry = stacks ? InventoryQueue::StackOf(bag, item->itemModelID) : bag.Get(item->itemGUID);
        // The bag gets a copy, so later changes to the entry do not reach the caller's record.
        if (!entry)
            entry = bag[item->itemGUID] = std::make_shared<ItemIdentifier>(*item);
        else if (stacks)
            InventoryQueue::Raise(*entry, item->itemQty);
        merged.push_back(entry);
    }
    // Before `TellChanged`, which sends this weight.
    Weigh(own->Character());
    own->queue->UpdateRemoveItemAPI(merged);
    own->RPC().TargetLoadItems(conn, merged);
    // That call carries no weight.
    own->TellChanged(merged);
}

// Removing

ItemPtr ServerInventory::FindItem(const CharacterData& character, const std::string& id) {
    const ItemPtr entry = character.ItemInServerbBag.Get(id);
    return entry ? entry : InventoryQueue::StackOf(character.ItemInServerbBag, id);
}

bool ServerInventory::CanRemove(const CharacterData& character, const List<ItemStruct>& items) {
    // Totals by entry, so lines that name one entry by GUID and by model count together. For a
    // stack of 5, two lines of 3 pass at 3 and fail at 6. The 64-bit sum keeps large quantities
    // from wrapping round to a small one.
    Counts asked;
    return std::ranges::all_of(items, [&](const ItemStruct& item) {
        const ItemPtr entry = FindItem(character, item.itemId);
        if (!entry || item.qty < 1 || entry->isLocked || IsWorn(character, *entry))
            return false;
        // A unique piece has to be named by its GUID, as its model does not say which piece is
        // meant.
        if (entry->itemGUID != item.itemId && !ModelOf(entry->itemModelID)->isMultipleItem)
            return false;
        return (asked[entry->itemGUID] += item.qty) <= entry->itemQty;
    });
}

void ServerInventory::Removeitems(const Connection& conn, const ItemStruct& item) {
    Removeitems(conn, List<ItemStruct>{item});
}

void ServerInventory::Removeitems(const Connection& conn, const List<ItemStruct>& items) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own)
        return;
    // The list includes entries that have just left the bag, now with quantity 0. The queue and
    // the owner both learn of a removal from that record.
    const List<ItemPtr> changed = ServerRemoveItem(own->Character(), items);
    own->queue->UpdateRemoveItemAPI(changed);
    own->TellChanged(changed);
}

List<ItemPtr> ServerInventory::ServerRemoveItem(CharacterData& character, const List<ItemStruct>& items) {
    List<ItemPtr> changed = List<ItemPtr>::Empty();
    for (const ItemStruct& item : items)
        if (ItemPtr entry = ProcessRemoveItem(character, item))
            changed.push_back(std::move(entry));
    // Once, after all the lines, and before the caller sends the weight to the owner.
    Weigh(character);
    return changed;
}

ItemPtr ServerInventory::ProcessRemoveItem(CharacterData& character, const ItemStruct& item) {
    ItemPtr entry = FindItem(character, item.itemId);
    if (!entry || item.qty < 1)
        return nullptr;
    // A quest or an administrator can take a piece that is being worn.
    if (IsWorn(character, *entry))
        Server().Outfits->HandleClientUnequipItem(character.Owner(), entry->itemGUID);

    // Asking for 7 of 5 takes 5. `entry` shares ownership of the record, so it can still be
    // returned after the bag has dropped it.
    entry->itemQty -= std::min(item.qty, entry->itemQty);
    if (entry->itemQty == 0)
        character.ItemInServerbBag.erase(entry->itemGUID);
    return entry;
}

void ServerInventory::Weigh(CharacterData& character) {
    // Summed afresh and in double, then narrowed once, so rounding errors do not build up from
    // change to change.
    double weight = 0;
    for (const auto& [guid, entry] : character.ItemInServerbBag)
        weight += double(ModelOf(entry->itemModelID)->weight) * entry->itemQty;
    character.weight = float(weight);
}

// Coins and locks

void ServerInventory::ServerUpdateCoin(const Connection& conn, int amount) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own)
        return;
    ChangeCoins(own->Character(), amount);
    own->queue->UpdateCoinAPI();
    // The owner gets the new total, not the amount, because the limits may have cut the change
    // short.
    own->RPC().TargetUpdateCoin(conn, own->Character().coin);
}

void ServerInventory::ChangeCoins(CharacterData& character, std::int64_t amount) {
    // The sum is made in 64 bits, so it is clamped before it could overflow an `int`. Taking 150
    // from 100 coins leaves 0.
    character.coin = int(std::clamp<std::int64_t>(character.coin + amount, 0, std::numeric_limits<int>::max()));
}

void ServerInventory::LockedItem(const Connection& conn, const std::string& guid, bool locked) {
    // Changes memory only. The lock reaches the backend with `StorePiece`, another write of the
    // entry or the save.
    if (const Ref<Belongings> own = BelongingsOf(conn))
        if (const ItemPtr entry = own->Character().ItemInServerbBag.Get(guid))
            entry->isLocked = locked;
}

void ServerInventory::StorePiece(const Connection& conn, const std::string& guid) {
    if (const Ref<Belongings> own = BelongingsOf(conn))
        if (const ItemPtr entry = own->Character().ItemInServerbBag.Get(guid))
            own->queue->UpdateRemoveItemAPI({entry});
}

// Wear

void ServerInventory::DecreaseEquipmentDurability(CharacterData& character, int slot) {
    const ItemPtr piece = character.Equipments().Get(slot);
    // An empty slot or a piece that was already broken sends nothing.
    if (piece && Wear(character.Owner(), *piece, GetDecreraseValue(piece->itemModelID)))
        character.Player()->RPC->TargetUpdateDurable(character.Owner(), piece->itemDurability, piece->itemGUID);
}

void ServerInventory::DecreasePlayerEquipmentsDurability(const Connection& conn) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own)
        return;
    // Weapons are spared by this choice of slots. `DecreaseEquipmentDurabilies` itself wears
    // whatever it is given.
    std::vector<int> slots;
    for (const auto& [slot, piece] : own->Character().Equipments())
        if (!EquipmentSlots::IsWeapon(slot))
            slots.push_back(slot);
    DecreaseEquipmentDurabilies(own->Character(), slots);
}

void ServerInventory::DecreaseEquipmentDurabilies(CharacterData& character, const std::vector<int>& slots) {
    List<ItemPtr> changed = List<ItemPtr>::Empty();
    for (const int slot : slots)
        if (const ItemPtr piece = character.Equipments().Get(slot);
            piece && Wear(character.Owner(), *piece, WearOnDeath))
            changed.push_back(piece);
    // One message for all the pieces, sent even when the list is empty. Pieces broken beforehand
    // are not in it.
    character.Player()->RPC->TargetUpdateDurable(character.Owner(), changed);
}

float ServerInventory::GetDecreraseValue(const std::string& modelId) {
    const Rarity rarity = ModelOf(modelId)->rarity;
    // Rarer pieces wear more slowly: the rarity with value 0 loses 1.25, and the one with value 2
    // loses 1.25 - 0.5 = 0.75. An undefined rarity loses 0.125. The model must exist.
    return IsDefined(rarity) ? 1.25f - 0.25f * int(rarity) : 0.125f;
}

List<StatStruct> ServerInventory::SetDefaultItemStatus(const std::vector<ItemStatus>& status) {
    List<StatStruct> stats = List<StatStruct>::Empty();
    for (const ItemStatus& bonus : status)
        stats.push_back({bonus.statusKeys, bonus.value});
    return stats;
}

// What a client asks for

void ServerInventory::HandleAddRequest(const Connection& conn, const List<ItemStruct>& items) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own || !std::ranges::all_of(items, IsGrantable))
        return;

    const bool isSword = items.size() == 1 && items.front() == ItemStruct{TutorialSwordId, 1};
    // The exchange spends the claim whether or not the request is granted, so one sword or one set
    // of ingredients cannot be claimed twice. A request for anything but exactly one sword is
    // judged as food.
    const bool due = isSword ? std::exchange(own->tutorialSwordDue, false)
                             : IsCookedFrom(items, std::exchange(own->ingredients, {}));
    if (due || Service<NetworkServer>().isAdmin(conn))
        HandleClientAdditem(conn, items);
    else
        LogWarning("[Server] Refused items that {} asked for.", own->Character().characterName);
}

void ServerInventory::HandleRemoveRequest(const Connection& conn, const List<ItemStruct>& items, bool asIngredients) {
    const Ref<Belongings> own = BelongingsOf(conn);
    if (!own)
        return;
    // Done before the check, so even a refused request ends the earlier claim and ingredients
    // never add up over several requests.
    own->ingredients.clear();
    if (!CanRemove(own->Character(), items))
        return;

    for (const ItemStruct& item : items) {
        // Must come before `Removeitems`, after which a used-up entry could no longer be found.
        // `CanRemove` has made sure that each line finds one now.
        const ItemModel model = ModelOf(FindItem(own->Character(), item.itemId)->itemModelID);
        // Counted by model id, since a line may name its entry by GUID while recipes name models.
        if (asIngredients && model->mainType == MainType::Misc)
            own->ingredients[model->itemId] += item.qty;
    }
    Removeitems(conn, items);
}

void ServerInventory::OnObjectiveCollected(const Connection& conn, std::string_view questId,
                                           std::string_view objectiveId) {
    if (const Ref<Belongings> own = BelongingsOf(conn); own && questId == TutorialQuestId)
        own->tutorialSwordDue |= objectiveId == TutorialSwordId;
}

void ServerInventory::UseConsumable(const Connection& conn, const std::string& guid) {
    const Ref<Belongings> own = BelongingsOf(conn);
    const ItemPtr entry = own ? own->Character().ItemInServerbBag.Get(guid) : nullptr;
    const auto* model = entry ? ModelOf(entry->itemModelID)->Successes<Consumable_ScriptableObject>() : nullptr;
    if (!model || entry->itemQty < 1)
        return;

    PlayerStat& stats = *own->Character().PlayerStat;
    // Healing stops at the maximum: 90 HP plus 30 with a maximum of 100 gives 100. Effects of
    // other kinds or on other stats are passed over, but the item is still used up below.
    for (const auto& [kind, stat] : model->Effects) {
        if (kind == ItemEffecttype::Heal && stat.statName == Stat::HP)
            stats.SetHP(std::min(stats.HP() + stat.modValue, stats.Get(Stat::MAX_HP)));
        if (kind == ItemEffecttype::Heal && stat.statName == Stat::MP)
            stats.SetMP(std::min(stats.MP() + stat.modValue, stats.Get(Stat::MAX_MP)));
    }
    Removeitems(conn, ItemStruct{guid, 1});
}
