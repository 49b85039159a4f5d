// What the bag asks of the server, and how it follows the answers about equipment.

#include "engine/base/NumberFormat.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/items/SlotTable.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/WeaponManager.h"
#include "game/progression/PlayerBuffs.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/sound/UISound.h"

using EquipmentSlots::MainWeapon;
using EquipmentSlots::SubWeapon;

// Requests

void InventoryManager::EquipItem(const Text& guid, int slot) {
    // Only sends the request. The bag and the character's record stay as they are here;
    // EquipEquipment makes the change on this side.
    Player()->RPC->ClientEquipEquipments(guid, slot);
}

void InventoryManager::UnequipItem(const Text& guid) {
    Player()->RPC->ClientUnequipEquipments(guid);
}

void InventoryManager::AddItem(const ItemStruct& item) {
    Player()->RPC->AddItem(item);
}

void InventoryManager::AddItem(const List<ItemStruct>& items) {
    Player()->RPC->AddItem(items);
}

void InventoryManager::RemoveItem(const ItemStruct& item) {
    Player()->RPC->RemoveItem(item);
}

void InventoryManager::RemoveItem(const List<ItemStruct>& items) {
    Player()->RPC->RemoveItem(items);
}

void InventoryManager::RemoveConsumableOnSlot(int slot) {
    Player()->RPC->CmdRemoveConsumableInSlot(slot);
}

void InventoryManager::AddConsumableOnSlot(int slot, const Text& guid) {
    Player()->RPC->CmdAddConsumableToSlot(slot, guid);
}

void InventoryManager::ForceEquipConsumable(const List<int>& removeslot, int targetAddSlot, const Text& consumId) {
    Player()->RPC->CmdForceEquipConsumable(removeslot, targetAddSlot, consumId);
}

int InventoryManager::IdentifyConsumeableSlot(const std::string& guid) const {
    // Gives 0 both when no slot holds the item and when slot 0 does, so the result alone does not
    // prove that the item is worn. CheckConsumeableitem therefore tests it with IsQuickSlot before
    // acting.
    return SlotHolding(CharacterData->Equipments(), guid).value_or(0);
}

void InventoryManager::CheckConsumeableitem(const std::string& guid) {
    if (const int slot = IdentifyConsumeableSlot(guid); EquipmentSlots::IsQuickSlot(slot))
        RemoveConsumableOnSlot(slot);
}

// Putting on and taking off

void InventoryManager::EquipEquipment(const std::string& guid, int slot) {
    // An item that is not in the bag changes nothing, not even the character's record.
    const Ref<BaseItem> item = ItemInBag.Get(guid);
    if (!item)
        return;
    item->SetEquipped(true);
    DisplayCloneItemOnEquipSlot(*item, slot);
    // The record has to be written before the calls below: ShowMainWeaponType reads the main
    // weapon's id from CharacterData, and ShowEquipmentChange redraws from the new state.
    CharacterData->Equipments()[slot] = item->ItemIdentifier;
    if (slot == MainWeapon)
        ShowMainWeaponType();
    ShowEquipmentChange();
}

void InventoryManager::UnEquipEquipment(const std::string& RemoveGUID, int slot) {
    // The item may have left the bag already. Then there is no widget to update, but the slot is
    // still emptied below.
    if (const Ref<BaseItem> item = ItemInBag.Get(RemoveGUID)) {
        item->SetEquipped(false);
        // The exchange clears the item's pointer before its copy goes back to the pool, so the
        // item does not keep a display that the pool may lend out again, and a second call finds
        // nothing to return.
        if (const auto copy = std::exchange(item->_cloneItemDisplay, nullptr))
            ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalDisplayItem, copy->GetObject());
    }
    CharacterData->Equipments().erase(slot);
    if (slot == MainWeapon)
        ShowMainWeaponType();
    ShowEquipmentChange();
}

void InventoryManager::ReplaceEquipment(const std::string& guid, const std::string& PriorGUID, int slot) {
    // The old item has to come off first. UnEquipEquipment erases the whole slot, so in the
    // opposite order it would delete the entry that EquipEquipment had just written.
    UnEquipEquipment(PriorGUID, slot);
    EquipEquipment(guid, slot);
}

Ref<Object> InventoryManager::GetEquipSlotParent(int slot) const {
    // The position in this array is the slot number: 0 gives weaponSlot1, 2 gives helmSlot and 7
    // gives vielSlot. Numbers outside 0 to 7, such as -1 or 8, give null, so a new display has to
    // be added at the index of its slot.
    const std::array displays{UI->weaponSlot1,   UI->weaponSlot2, UI->helmSlot,    UI->cuirassSlot,
                              UI->gauntletsSlot, UI->cuissesSlot, UI->greavesSlot, UI->vielSlot};
    return slot >= 0 && slot < std::ssize(displays) ? displays[slot] : nullptr;
}

void InventoryManager::DisplayCloneItemOnEquipSlot(BaseItem& item, int slot) {
    // A slot without a display of its own gets no copy, and _cloneItemDisplay is left untouched.
    const Ref<Object> parent = GetEquipSlotParent(slot);
    if (!parent)
        return;
    item._cloneItemDisplay = ObjectPoolManager::Instance()->GetUIItem(PoolKeys::normalDisplayItem, parent);
    item._cloneItemDisplay->NormalItem->CloneObjectForEquipment(*item.ItemDisplay, item.IsBroked());
    item.ShowLevel();
}

void InventoryManager::ShowMainWeaponType() {
    Player()->WeaponManager->CheckEquipedWeaponType(CharacterData->MainWeaponId());
}

void InventoryManager::ShowEquipmentChange() {
    // Shared last step of putting on, taking off and swapping. It reads the state as it stands, so
    // it has to run after the record has changed.
    SortBag();
    Skill_Manager::Instance()->ResetHUDSkillsDisplay();
    HudView().IconWeapon_IMG->picture = HudView().GetIconWeapon();
    HandleBrokenItemDebuff();
}

void InventoryManager::HandleBrokenItemDebuff() {
    if (Player()->PlayerBuff()->IsBrokenWeaponDebuffActive())
        HUD_Managers::Instance()->DisplayPermaBuff("BrokenItem");
    else
        HUD_Managers::Instance()->DisactiveBuff("BrokenItem");
}

// Swapping weapons

void InventoryManager::SwapWeapon() {
    // One filled weapon slot is enough: a lone weapon can be moved to the other, empty slot.
    const SlotTable& slots = CharacterData->Equipments();
    if (!IsCanSwapWeapon || Player()->TavrinStateMachine->onSkill ||
        (!slots.contains(MainWeapon) && !slots.contains(SubWeapon)))
        return;
    // The button is blocked meanwhile, but a key is not.
    if (swapCooldown.IsRunning())
        return;
    // Started ahead of the request, so that another key press within the next second stops at the
    // check above and sends nothing.
    swapCooldown = CoolDownSwapWeapon(1);
    LocalClientGameManagers::Instance()->CombatStateController->ReDelayEnterIdleState();
    Player()->RPC->SwapWeapon();
}

Routine InventoryManager::CoolDownSwapWeapon(float duration) {
    // Counts against a fixed end time rather than adding up frames, so a slow frame does not
    // lengthen the wait. With a duration of 1 and half a second left, both the fill and the number
    // shown are 0.5.
    const double end = Time().now + duration;
    HudView().swapWeaponButton->interactable = false;
    HudView().swapWeaponCooldownImage->SetActive(true);
    while (Time().now < end) {
        HudView().swapWeaponCooldownImage->fill = float(end - Time().now) / duration;
        HudView().swapWeaponCooldownText->text = FormatFixed(end - Time().now, 1);
        co_await NextFrame();
    }
    HudView().swapWeaponCooldownImage->SetActive(false);
    HudView().swapWeaponCooldownImage->fill = 1;
    HudView().swapWeaponButton->interactable = true;
}

void InventoryManager::HandleSwapWeapon(SwapWeaponState state, const std::string&) {
    PlayUISound(UIEnums::Skill::UI_Swap_Slot);
    // None leaves both weapons where they are, though the sound and the refresh still follow.
    // Otherwise the record is swapped first, because SwapWeaponDisplay looks up in it where each
    // weapon now belongs.
    if (state != SwapWeaponState::None) {
        SwapWeaponSlots(CharacterData->Equipments());
        SwapWeaponDisplay();
    }
    ShowEquipmentChange();
}

void InventoryManager::SwapWeaponDisplay() {
    // Moves the existing copies instead of making new ones. It relies on each weapon in these two
    // slots being in ItemInBag with its copy already made by DisplayCloneItemOnEquipSlot; an empty
    // slot is skipped.
    for (const int slot : {MainWeapon, SubWeapon})
        if (const ItemPtr weapon = CharacterData->Equipments().Get(slot))
            ItemInBag.at(weapon->itemGUID)
                ->_cloneItemDisplay->GetObject()
                .SetParent(GetEquipSlotParent(slot), KeepPose::Local);
}
