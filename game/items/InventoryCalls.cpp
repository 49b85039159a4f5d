// The calls about the bag, coins, equipment, quick slots, chests and storage.

#include "engine/netcode/RemoteCallBody.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/CharacterChest.h"
#include "game/items/client/Consumable_Manager.h"
#include "game/items/client/InventoryManager.h"
#include "game/items/server/ServerChest.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/ServerOutfits.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerRate.h"

using EquipmentSlots::IsQuickSlot;

namespace {

/// Empty until the character's record has arrived, which holds whatever an earlier call would have told.
Ref<InventoryManager> Bag() {
    // The manager can be there before the record is, so both are tested; callers drop the call
    // when this comes back empty.
    const Ref<InventoryManager> bag = InventoryManager::Instance();
    return bag && bag->CharacterData ? bag : nullptr;
}

// These two run on both sides, each on its own copy of the character.

void AddConsumable(CharacterData& character, int slot, const ItemPtr& entry) {
    // The table of equipment takes the record itself, the quick-slot map only its GUID. The two
    // must change together, because the client looks up what a tap uses through the GUID.
    character.Equipments()[slot] = entry;
    character.consumableSlot[slot] = entry->itemGUID;
}

/// False if the slot was empty.
bool RemoveConsumable(CharacterData& character, int slot) {
    // `Equipments` also holds what is worn, so callers must make sure first that this is a quick
    // slot: 3 would take off the cuirass. The result comes from the quick-slot map alone.
    character.Equipments().erase(slot);
    return character.consumableSlot.erase(slot);
}

/// On the server: empties some quick slots, where 0 stands for none, and fills one; or refuses it all.
void AssignQuickSlot(PlayerRPCManager& rpc, const List<int>& emptied, int target, const Text& guid) {
    // Every test comes before the first change, so a refusal leaves all slots as they were and
    // tells the owner nothing.
    CharacterData& character = *rpc.Player()->CharacterData;
    const ItemPtr entry = character.ItemInServerbBag.Get(guid);
    if (!entry || MasterData().GetItemData(entry->itemModelID)->mainType != MainType::Consumable)
        return;
    if (!IsQuickSlot(target) || std::ranges::any_of(emptied, [](int slot) { return slot != 0 && !IsQuickSlot(slot); }))
        return;
    // A taken target is accepted only if the caller also asks to empty it. With a potion in the
    // target, {target, 0} goes through, while an empty list or {0, 0} is refused.
    if (character.consumableSlot.contains(target) && std::ranges::count(emptied, target) == 0)
        return;

    // A slot that is empty already, or is named a second time, sends no message, because
    // `RemoveConsumable` returns false for it.
    for (const int slot : emptied)
        if (slot != 0 && RemoveConsumable(character, slot))
            rpc.TargetRemoveConsumableInSlot(rpc.Owner(), slot);
    // Comes after the emptying, since the target may be one of the emptied slots and would
    // otherwise lose its new item at once. The owner is told in the same order.
    AddConsumable(character, target, entry);
    rpc.TargetAddConsumableToSlot(rpc.Owner(), target, guid, entry);
}

}  // namespace

// The bag

SERVER_BODY(PlayerRPCManager, AddItem, const ItemStruct& item) {
    // Wrapped in a list of one, so that a single item and many take the same path.
    Server().Inventory->HandleAddRequest(caller, {item});
}

SERVER_BODY(PlayerRPCManager, AddItem, const List<ItemStruct>& items) {
    Server().Inventory->HandleAddRequest(caller, items);
}

// The weight comes as a total, not as a change. It is stored before the bar is redrawn, because
// `UpdateWieghtBar` is not handed the value.
TARGET_BODY(PlayerRPCManager, TargetUpdateItem, const List<ItemPtr>& items, float weight) {
    if (const auto bag = Bag()) {
        bag->OnReceiveItem(items);
        bag->CharacterData->weight = weight;
        bag->UpdateWieghtBar();
    }
}

// Mind the order: the durability comes first here and the key second, the reverse of
// `OnReceiveDurability`.
TARGET_BODY(PlayerRPCManager, TargetUpdateDurable, float currentDurable, const Text& key) {
    if (const auto bag = Bag())
        bag->OnReceiveDurability(key, currentDurable);
}

// Only the GUID and the durability of each record are used; changes to its other fields do not
// arrive this way.
TARGET_BODY(PlayerRPCManager, TargetUpdateDurable, const List<ItemPtr>& idens) {
    if (const auto bag = Bag())
        for (const ItemPtr& piece : idens)
            bag->OnReceiveDurability(piece->itemGUID, piece->itemDurability);
}

SERVER_BODY(PlayerRPCManager, RemoveItem, const ItemStruct& item) {
    Server().Inventory->HandleRemoveRequest(caller, {item}, false);
}

SERVER_BODY(PlayerRPCManager, RemoveItem, const List<ItemStruct>& items) {
    Server().Inventory->HandleRemoveRequest(caller, items, true);
}

SERVER_BODY(PlayerRPCManager, CmdLockedItem, bool locked, const Text& guid) {
    Server().Inventory->LockedItem(caller, guid, locked);
}

// Unlike `TargetUpdateItem`, this brings no weight, so the stored one is left as it is and the bar
// is merely redrawn.
TARGET_BODY(PlayerRPCManager, TargetLoadItems, const List<ItemPtr>& identifiers) {
    if (const auto bag = Bag()) {
        bag->OnReceiveItem(identifiers);
        bag->UpdateWieghtBar();
    }
}

// Coins

SERVER_BODY(PlayerRPCManager, CmdAddCoin, int coin) {
    Server().Inventory->ServerUpdateCoin(caller, coin);
}

// Runs the body of the plain coin update on the spot instead of sending a second call.
// `currentcoin` is the new balance; `earnCoin` is only shown in the panel and added to nothing.
TARGET_BODY(PlayerRPCManager, TargetUpdateCoinWithpanel, int currentcoin, int earnCoin) {
    TargetUpdateCoinBody(caller, currentcoin);
    if (Bag())
        PopUP_Manager::Instance()->OpenReceiveCoinpanel(earnCoin);
}

TARGET_BODY(PlayerRPCManager, TargetUpdateCoin, int currentcoin) {
    if (const auto bag = Bag()) {
        bag->CharacterData->coin = currentcoin;
        bag->OnUpdatePlayerCoin(currentcoin);
    }
}

SERVER_BODY(PlayerRPCManager, CmdRemoveCoin, int coin) {
    CharacterData& character = *Player()->CharacterData;
    // Out of 100 coins, 1 to 100 can be removed, and 100 leaves 0; 101 is refused. So are 0 and
    // negative amounts, as removing -5 would add 5. A refusal sends nothing back.
    if (coin < 1 || coin > character.coin)
        return;
    character.coin -= coin;
    TargetUpdateCoin(caller, character.coin);
}

// Equipment

namespace {

/// Each change of what is worn goes to everyone nearby. A person puts on or takes off a piece a click at a time from
/// the bag: ten at once, then four a second.
constexpr CallPace EquipmentChanges{
    10, 4, "[Server] Refused the changes of equipment of {} that came faster than any hand makes them."};

// Putting on and taking off both ask here, so they draw on one allowance: ten pieces put on at
// once leave none for taking one off in the same moment.
bool MayChangeEquipment(PlayerRPCManager& rpc) {
    return PlayerCallRate<EquipmentChanges>::Allows(rpc.GetObject(), rpc.Player()->CharacterData->characterName);
}

}  // namespace

SERVER_BODY(PlayerRPCManager, ClientEquipEquipments, const Text& guid, int slot) {
    if (MayChangeEquipment(*this))
        Server().Outfits->HandleClientEquipItem(caller, guid, slot);
}

TARGET_BODY(PlayerRPCManager, TargetEquipEquipment, const Text& guid, int slot) {
    InventoryManager::Instance()->EquipEquipment(guid, slot);
}

TARGET_BODY(PlayerRPCManager, TargetReplaceEquipment, const Text& guid, const Text& PriorGUID, int slot) {
    InventoryManager::Instance()->ReplaceEquipment(guid, PriorGUID, slot);
}

SERVER_BODY(PlayerRPCManager, ClientUnequipEquipments, const Text& guid) {
    if (MayChangeEquipment(*this))
        Server().Outfits->HandleClientUnequipItem(caller, guid);
}

TARGET_BODY(PlayerRPCManager, TargetUnequipEquipment, const Text& RemoveGUID, int slot) {
    if (const auto bag = Bag())
        bag->UnEquipEquipment(RemoveGUID, slot);
}

/// A swap goes to everyone nearby, and the figure takes 0.6 s over one: three at once, then two a second.
constexpr CallPace Swaps{3, 2, "[Server] Refused the weapon swaps of {} that came faster than any hand swaps."};

// Has a pace of its own, so swaps do not use up the allowance for changes of equipment.
SERVER_BODY(PlayerRPCManager, SwapWeapon) {
    if (PlayerCallRate<Swaps>::Allows(GetObject(), Player()->CharacterData->characterName))
        Server().Outfits->HandleSwapWeapon(caller);
}

TARGET_BODY(PlayerRPCManager, TargetSwapWeapon, SwapWeaponState state, const Text& modelId) {
    InventoryManager::Instance()->HandleSwapWeapon(state, modelId);
}

// Consumables

SERVER_BODY(PlayerRPCManager, ServerUseConsumeable, const ItemPtr& consumeIden) {
    // Only the GUID of the record sent is passed on; its quantity and the rest are not read.
    Server().Inventory->UseConsumable(caller, consumeIden->itemGUID);
}

// Names no slot to empty, so `AssignQuickSlot` refuses it if the target is taken.
// `CmdForceEquipConsumable` is the way to replace or move an item.
SERVER_BODY(PlayerRPCManager, CmdAddConsumableToSlot, int targetSlot, const Text& consumId) {
    AssignQuickSlot(*this, {}, targetSlot, consumId);
}

// `removeslot` must name the target too if that is taken. It may hold 0 as a filler, as in the
// {slot, 0} that `Consumable_Manager` passes when it replaces a single item.
SERVER_BODY(PlayerRPCManager, CmdForceEquipConsumable, const List<int>& removeslot, int targetAddSlot,
            const Text& consumId) {
    AssignQuickSlot(*this, removeslot, targetAddSlot, consumId);
}

TARGET_BODY(PlayerRPCManager, TargetAddConsumableToSlot, int targetSlot, const Text& consumId,
            const ItemPtr& consume_iden) {
    CharacterData& character = *Player()->CharacterData;
    // The bag is asked for its own record first, with the sent copy as the fallback, because the
    // bag and the slot are meant to share one record. The slot is entered before the widgets below
    // are updated.
    AddConsumable(character, targetSlot, character.ItemInServerbBag.Get(consumId, consume_iden));
    Consumable_Manager::Instance()->ShowCancelButton(consumId, true);
    Consumable_Manager::Instance()->SetConsumableSlot(consumId, targetSlot);
}

SERVER_BODY(PlayerRPCManager, CmdRemoveConsumableInSlot, int targetSlot) {
    // The order of the two tests matters: `RemoveConsumable` erases as it answers, so the slot
    // number has to be checked before it runs. An empty slot sends no reply.
    if (IsQuickSlot(targetSlot) && RemoveConsumable(*Player()->CharacterData, targetSlot))
        TargetRemoveConsumableInSlot(caller, targetSlot);
}

TARGET_BODY(PlayerRPCManager, TargetRemoveConsumableInSlot, int targetSlot) {
    Consumable_Manager& slots = *Consumable_Manager::Instance();
    // A copy, taken before the entry is erased below; the cancel button and the item's widget are
    // both found by it.
    const Text guid = Player()->CharacterData->consumableSlot.Get(targetSlot);
    slots.ShowCancelButton(guid, false);
    RemoveConsumable(*Player()->CharacterData, targetSlot);
    // Only redraws the slot and unmarks the item; the entry itself went with `RemoveConsumable`.
    slots.RemoveConsumablefromSlot(targetSlot, slots.GetItem(guid));
}

// Chests

SERVER_BODY(PlayerRPCManager, CMDChestObjectActive) {
    Server().Chest->CallChestObjectActiveServer(caller);
}

// Ends in the same `CharacterChest` method as `ObserversChestObjectActive`, so a list sent to one
// player and one sent to all are handled alike.
TARGET_BODY(PlayerRPCManager, TargetChestObjectActive, const List<Text>& listChestActiveID) {
    Player()->CharacterChest->ChestObjectActive(listChestActiveID);
}

// `InteractChest::Open` sends its object's name as this id, so the lookup depends on both sides
// having named the chests alike.
SERVER_BODY(PlayerRPCManager, CMDGlobalChestOpen, const Text& chestID) {
    Server().Chest->GlobalChestOpenServer(caller, chestID);
}

TARGET_BODY(PlayerRPCManager, TargetGlobalChestOpen, const Text& chestID, const List<ItemStruct>& itemChest) {
    Player()->CharacterChest->GlobalChestOpenTarger(chestID, itemChest);
}

SERVER_BODY(PlayerRPCManager, CMDChestClose) {
    Server().Chest->ChestCloseServer(caller);
}

TARGET_BODY(PlayerRPCManager, TargetChestClose) {
    Player()->CharacterChest->ChestCloseTarger();
}

SERVER_BODY(PlayerRPCManager, CMDPickupItemChest, const Text& chestID, int chestOrder) {
    Server().Chest->ServerPickupItemChest(caller, chestID, chestOrder);
}

TARGET_BODY(PlayerRPCManager, TargetReturnDisplayItemInChest, int chestOrder) {
    Player()->CharacterChest->TargetReturnDisplayChest(chestOrder);
}

// The server sends it through every player, so that it reaches those far from all others. Each heeds its own.
OBSERVERS_BODY(PlayerRPCManager, ObserversChestObjectActive, const List<Text>& listChestActiveID) {
    if (IsOwner())
        Player()->CharacterChest->ChestObjectActive(listChestActiveID);
}

// Storage, whose calls do nothing

SERVER_BODY(PlayerRPCManager, CmdDepositeItem, const List<ItemStruct>&) {}
TARGET_BODY(PlayerRPCManager, TargetDepositItem) {}
SERVER_BODY(PlayerRPCManager, CmdLevelupStorage) {}
TARGET_BODY(PlayerRPCManager, TargetLevelupStorage) {}
