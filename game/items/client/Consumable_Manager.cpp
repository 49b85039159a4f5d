/*
 * Runs the two quick slots of the HUD: a tap uses the item in a slot, while a long hold or a tap
 * on an empty slot opens a short panel to pick one. `currentNumSlot` is the slot addressed last
 * and `currentConsumable` the item being used or placed; most steps read them, so they are set
 * first. What the slots hold is read from the character's `consumableSlot`, which this class does
 * not write. It sends its requests and draws; the answering calls update the map and have the
 * slots redrawn.
 */
#include "game/items/client/Consumable_Manager.h"

#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Consumable_ScriptableObject.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/PlayerBuffs.h"
#include "game/progression/PlayerStat.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(Consumable_Manager);

using EquipmentSlots::FirstQuickSlot;
using EquipmentSlots::IsQuickSlot;
using EquipmentSlots::SecondQuickSlot;

namespace {

// What `GetSlotIsContainthis` returns for an item that is in no slot.
constexpr int NoSlot = 11;
/// The share of a whole hold from which a press is no longer a tap.
constexpr float LongestTap = 0.3f;

struct SlotView {
    Ref<Button> button;
    Ref<Image> picture;
    Ref<Label> amount;
    Ref<Object> addIcon;
};

SlotView ViewOf(int slot) {
    const UI_GameHUD_Popup& hud = HudView();
    if (slot == FirstQuickSlot)
        return {hud.consumableSlot1_BTN, hud.consumableSlot1_IMG, hud.consumableSlot1_Amount_text, hud.Add_Icon_Slot1};
    return {hud.consumableSlot2_BTN, hud.consumableSlot2_IMG, hud.consumableSlot2_Amount_text, hud.Add_Icon_Slot2};
}

/// No item draws it empty.
void DrawSlot(int slot, const BaseItem* item) {
    const SlotView view = ViewOf(slot);
    if (item)
        view.picture->picture = TavrinsDataBase::Instance()->GetItemImageByID(item->ItemData->itemId);
    // The old picture stays assigned in an empty slot and is only made transparent.
    view.picture->color = Color::White.WithAlpha(item ? 1 : 0);
    view.button->GetComponent<Image>()->color = Color::FromBytes(255, 255, 255, item ? 255 : 100);
    view.amount->text = item ? std::to_string(item->Qty()) : "";
    view.addIcon->SetActive(!item);
}

// Covers both slots at once, whichever of them was used.
void DrawCooldown(bool shown, float fill) {
    for (const Ref<Image>& cover : {HudView().CooldownPanel_Slot_1_IMG, HudView().CooldownPanel_Slot_2_IMG}) {
        cover->SetActive(shown);
        cover->fill = fill;
    }
}

const OrderedMap<int, Text>& Slots() {
    return LocalPlayer()->CharacterData->consumableSlot;
}

// Gives back false so that `IsUse` can warn and refuse in one statement.
bool Refuse(const char* warning) {
    PopUP_Manager::Instance()->OpenWarning(warning);
    return false;
}

}  // namespace

// Taps and holds

void Consumable_Manager::SetButton() {
    for (const int slot : {FirstQuickSlot, SecondQuickSlot}) {
        const Ref<Button> button = ViewOf(slot).button;
        const Ref<PointerEvents> events = button->GetObject().GetOrAddComponent<PointerEvents>();
        events->Down.Add(this, [this, slot](const PointerEvent&) {
            currentNumSlot = slot;
            // Ends a count still running from an earlier press, so that two never add to the same
            // share.
            Hold.Stop();
            Hold = OnHoldSlotCount();
        });
        // Stops the count but keeps its value, which the click handler needs to tell a tap from a
        // hold.
        events->Up.Add(this, [this](const PointerEvent&) { Hold.Stop(); });
        button->Clicked.Add(this, [this, slot] {
            // Reading also resets the share, so the next click starts from 0. On a filled slot, a
            // press let go between 0.3 and 1 does nothing, and after a full hold the panel is open
            // already. An empty slot takes any click.
            if (std::exchange(currentHoldSLotTime, 0) < LongestTap || !Slots().contains(slot))
                ClickSlot(slot);
        });
        // Without a local player there is no map to ask, so the slot is drawn empty.
        if (!LocalPlayer() || !Slots().contains(slot))
            DrawSlot(slot, nullptr);
    }
    HudView().close_Short_Panel->Clicked.Add(this, &Consumable_Manager::CloseShortPanel);
}

// Measures the hold as a share of `holdSlotRequireTime`. If that were 2 s, letting go after 0.5 s
// would leave 0.25, a tap, and after 0.7 s 0.35, no longer one. The panel opens only if the count
// is not stopped before the end.
Routine Consumable_Manager::OnHoldSlotCount() {
    currentHoldSLotTime = 0;
    for (const double endHoldSlotTime = Time().now + holdSlotRequireTime; Time().now < endHoldSlotTime;) {
        co_await NextFrame();
        currentHoldSLotTime += Time().delta / holdSlotRequireTime;
    }
    OpenShortPanel();
}

void Consumable_Manager::ClickSlot(int numSlot) {
    currentNumSlot = numSlot;
    if (IsEmptySlot())
        OpenShortPanel();
    else
        UseConsumeable(nullptr);
}

// Using

void Consumable_Manager::UseConsumeable(ItemPtr consumeData) {
    // A null `consumeData` means a tap on a slot, whose GUID is then looked up. An item that is
    // not in the bag ends the use silently.
    const Ref<BaseItem> item = GetItem(consumeData ? consumeData->itemGUID : Slots().Get(currentNumSlot));
    if (!item)
        return;
    // A use from the bag counts for the slot that holds the item, or else for the one addressed last.
    const bool inSlot = IsContainThis(item->DictionaryKey());
    if (consumeData && inSlot)
        currentNumSlot = GetSlotIsContainthis(item->DictionaryKey());
    // Has to be set, like `currentNumSlot` above, before `IsUse`, which takes no arguments and
    // reads both.
    currentConsumable = item->ItemIdentifier;
    if (!IsUse())
        return;

    // The last unit is about to go, so the slot is drawn empty without waiting for the server. The
    // entry in `consumableSlot` stays until the server's call removes it.
    if (inSlot && item->Qty() == 1)
        RemoveConsumablefromSlot(currentNumSlot, item);
    LocalPlayer()->RPC->ServerUseConsumeable(currentConsumable);
    SetCoolDown();
    if (const Ref<ParticleSystem> healing = LocalPlayer()->PlayerBuff()->_healingVfx())
        healing->Play();
    PlayUISound(UIEnums::HUD::UI_HealPotion);
}

bool Consumable_Manager::IsUse() const {
    const PlayerStat& stats = *LocalPlayer()->CharacterData->PlayerStat;
    const ItemModel model = TavrinsDataBase::Instance()->GetItemDatabyitemID(currentConsumable->itemModelID);
    const auto* consumable = model->Successes<Consumable_ScriptableObject>();
    // The fallen are refused without a warning, unlike the cases below.
    if (!consumable || stats.HP() <= 0)
        return false;
    if ((currentNumSlot == FirstQuickSlot ? _slot1Cooldown : _slot2Cooldown).IsRunning())
        return Refuse("Consumable is Cooldown");

    // The first effect that would heal a full bar refuses the use. Effects of other kinds, or on
    // other stats, do not hold it back.
    for (const auto& [kind, stat] : consumable->Effects) {
        if (kind == ItemEffecttype::Heal && stat.statName == Stat::MP && stats.IsFullMP())
            return Refuse("Mp is full");
        if (kind == ItemEffecttype::Heal && stat.statName == Stat::HP && stats.IsFullHP())
            return Refuse("Hp is full");
    }
    return true;
}

void Consumable_Manager::SetCoolDown() {
    // Set before the routine starts, since `RunCooldown` compares the time with it from its first
    // step.
    endCDUse = Time().now + cdUseTime;
    if (const InventoryManager& bag = *InventoryManager::Instance(); bag.IsActive())
        for (const Ref<BaseItem>& item : bag.ItemsOfType(MainType::Consumable))
            item->ItemDisplay->NormalItem->ActiveCooldown(1);
    (currentNumSlot == FirstQuickSlot ? _slot1Cooldown : _slot2Cooldown) = RunCooldown();
}

// Both slots share the clock, so using the other one meanwhile lengthens this wait too.
Routine Consumable_Manager::RunCooldown() {
    while (Time().now < endCDUse) {
        // The cover shrinks with the time left: with a quarter of `cdUseTime` to go, the fill is
        // 0.25.
        DrawCooldown(true, float(endCDUse - Time().now) / cdUseTime);
        co_await NextFrame();
    }
    DrawCooldown(false, 1);
}

// The short panel

void Consumable_Manager::OpenShortPanel() {
    // A full hold on an empty slot opens the panel and its release asks again; this keeps the
    // second request from filling it twice.
    if (HudView().consumable_Short_Panel->IsActiveSelf())
        return;
    HudView().consumable_Short_Panel->SetActive(true);
    MoveConsumable();
}

void Consumable_Manager::MoveConsumable() {
    // The tiles of the last filling go back first, or they would stay beside the new ones and drop
    // out of `ListConsume`.
    ReturnItemToPool();
    for (const Ref<BaseItem>& item : InventoryManager::Instance()->ItemsOfType(MainType::Consumable))
        SetItemInShortPanel(item->ItemIdentifier);
}

void Consumable_Manager::SetItemInShortPanel(const ItemPtr& item) {
    const auto tile =
        ObjectPoolManager::Instance()->GetUIItem(PoolKeys::normalItems, HudView().consumable_Content)->NormalItem;
    tile->ChangItemImage(item->itemModelID);
    tile->ItemQty->text = std::to_string(item->itemQty);
    tile->GetObject().SetLocalScale(Vec3(0.7f));
    // The handler keeps a share in the record, so the entry lives as long as the tile may be
    // clicked.
    tile->ItemButton->Clicked.Add(this, [this, item] { OnClickItemInShortPanel(item); });
    // The slot is looked up at the click, not now, because the item may have moved to the other
    // slot by then.
    tile->CancelButton->Clicked.Add(this, [this, item] { UnEquipConsumable(GetSlotIsContainthis(item->itemGUID)); });
    tile->CancelButton->SetActive(IsContainThis(item->itemGUID));
    // Kept by GUID, so that `ShowCancelButton` can find the tile and `ReturnItemToPool` can hand
    // it back.
    ListConsume[item->itemGUID] = tile;
}

void Consumable_Manager::OnClickItemInShortPanel(ItemPtr item) {
    currentConsumable = std::move(item);
    NewAdjustConsumeInSlot();
    CloseShortPanel();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

// Four cases. A new item fills a free slot or replaces what is in it; an item already in a slot
// moves to a free one, or clears both if the addressed slot is taken. With A in the first slot and
// B in the second, picking A for the second leaves A there and the first empty. The 0 in a list
// means no slot.
void Consumable_Manager::NewAdjustConsumeInSlot() {
    InventoryManager& bag = *InventoryManager::Instance();
    const Text& guid = currentConsumable->itemGUID;
    if (!IsContainThis(guid) && IsEmptySlot())
        bag.AddConsumableOnSlot(currentNumSlot, guid);
    else if (!IsContainThis(guid))
        bag.ForceEquipConsumable({currentNumSlot, 0}, currentNumSlot, guid);
    else if (IsEmptySlot())
        bag.ForceEquipConsumable({GetSlotIsContainthis(guid), 0}, currentNumSlot, guid);
    else
        bag.ForceEquipConsumable({FirstQuickSlot, SecondQuickSlot}, currentNumSlot, guid);
}

void Consumable_Manager::CloseShortPanel() {
    HudView().consumable_Short_Panel->SetActive(false);
    PlayUISound(UIEnums::UniversalUI::UI_Cancel);
    ReturnItemToPool();
}

void Consumable_Manager::ReturnItemToPool() {
    // The list is emptied before the tiles go back, so a second call finds nothing and returns no
    // tile twice.
    for (const auto& [guid, tile] : std::exchange(ListConsume, {}))
        ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalItems, tile->GetObject());
}

void Consumable_Manager::UnEquipConsumable(int slotNum) {
    if (Slots().contains(slotNum))
        InventoryManager::Instance()->RemoveConsumableOnSlot(slotNum);
}

void Consumable_Manager::ShowCancelButton(const std::string& guid, bool shown) {
    // The server's answers can come after the panel has closed; there is no tile then and nothing
    // happens.
    if (const Ref<ItemUIDisplayer> tile = ListConsume.Get(guid))
        tile->NormalItem->CancelButton->SetActive(shown);
}

// Drawing the slots

void Consumable_Manager::LoadConsumable(int slot, const ItemPtr& item) {
    // Leaves the slot loaded last as the addressed one.
    currentNumSlot = slot;
    SetConsumableSlot(item->itemGUID, slot);
}

void Consumable_Manager::SetConsumableSlot(const std::string& consumId, int targetSlot) {
    const Ref<BaseItem> item = GetItem(consumId);
    // If the bag does not have the item, nothing is marked and the slot is drawn empty.
    if (item)
        item->SetEquipped(true);
    DrawSlot(targetSlot, item.Get());
}

// Changes the display only; the character's map is changed by the calls from the server.
void Consumable_Manager::RemoveConsumablefromSlot(int targetSlot, Ref<BaseItem> item) {
    if (item)
        item->SetEquipped(false);
    DrawSlot(targetSlot, nullptr);
}

void Consumable_Manager::UpdateQtyRestText(const ItemIdentifier& item) {
    // Quantities of items outside the quick slots are ignored here.
    if (const int slot = GetSlotIsContainthis(item.itemGUID); IsQuickSlot(slot))
        SetUpText(slot, item.itemQty);
}

void Consumable_Manager::SetUpText(int slot, int qty) {
    // At 0 the number is blanked, but the picture stays until the slot itself is drawn empty.
    ViewOf(slot).amount->text = qty > 0 ? std::to_string(qty) : "";
}

// Queries

bool Consumable_Manager::IsEmptySlot() const {
    return !Slots().contains(currentNumSlot);
}

bool Consumable_Manager::IsContainThis(const std::string& guid) const {
    return GetSlotIsContainthis(guid) != NoSlot;
}

int Consumable_Manager::GetSlotIsContainthis(const std::string& guid) const {
    // Searches by value, as the map is keyed by slot; if both slots held the item, the first in
    // the map's order would count.
    for (const auto& [slot, held] : Slots())
        if (held == guid)
            return slot;
    return NoSlot;
}

Ref<BaseItem> Consumable_Manager::GetItem(const std::string& guid) const {
    return InventoryManager::Instance()->ItemInBag.Get(guid);
}
