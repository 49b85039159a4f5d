// The bag's description panel, and what its buttons do.

#include "engine/base/NumberFormat.h"
#include "engine/base/Strings.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Consumable_ScriptableObject.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/SlotTable.h"
#include "game/items/client/Consumable_Manager.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/ui/sound/UISound.h"

using enum UIEnums::Inventory;

namespace {

/// Equipment that cannot be put on.
constexpr const char* KeepsakeId = "MISC001";

}  // namespace

// Opening, closing and lending

void InventoryManager::ShowDescription(BaseItem& item) {
    // Closing first wipes what the previous item left: its texts, blocks and highlight. The steps
    // below switch on only what this item has, so without it an old status block could stay
    // visible. The new highlight has to come after it too, since closing deselects.
    CloseDescriptionPanel();
    RescaleSelectedItem(item.ItemDisplay);
    OpenDescriptionPanel();
    DisplayLockedItem(item);
    DisplayitemDetail(item, item.IsBroked());
    InitializeDescriptionButton(item);
    InitializedLockedButton([this, shown = Ref(item)] { OnClickedLocked(*shown); });
    InitializedDiscardItemButton(item);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void InventoryManager::OpenDescriptionPanel() {
    descriptionFade.Kill();
    // A fade that was cut short may have left the panel half transparent, so it is made fully
    // opaque again.
    UI->DesPanel->alpha = 1;
    if (UI->DesPanel->IsActiveSelf())
        descriptionFade = FadeTo(UI->DesPanel, 0, 0.2f).SetLoops(2, true);
    UI->DesPanel->SetActive(true);
}

void InventoryManager::CloseDescriptionPanel() {
    ResetDescriptionButton();
    ResetDescriptionText();
    UI->DesPanel->SetActive(false);
    RescaleSelectedItem(nullptr);
}

void InventoryManager::ResetDescriptionButton() {
    for (const Ref<Button>& button : {UI->enchanceButton, UI->equipButton, UI->lockedButton})
        button->Clicked.Clear();
}

void InventoryManager::ResetDescriptionText() {
    // These blocks start hidden, and each is switched on again by the method that fills it. An
    // item without effects or status thus shows no empty block.
    for (const Ref<Object>& part :
         {UI->ItemStatus, UI->ItemDescription, UI->ItemEffect, UI->Durable_Bg, UI->DescriptionDisplayItemBroken})
        part->SetActive(false);
    for (const Ref<Label>& label : {UI->itemEffectText, UI->itemEffectValueText, UI->mainStatusText,
                                    UI->mainStatusValueText, UI->descriptionText, UI->descriptionitemLevel})
        label->text.clear();
}

void InventoryManager::RescaleSelectedItem(Ref<ItemUIDisplayer> display) {
    // The old highlight is stopped before the selection is replaced, so at most one item is lit by
    // this method. Null just deselects.
    if (currentSelectedItem)
        currentSelectedItem->NormalItem->StopHighLight();
    currentSelectedItem = display;
    if (display)
        display->NormalItem->HighLight();
}

void InventoryManager::MoveDescriptionToOther(Ref<Object> pos) {
    PlaceDescription(pos, false);
}

void InventoryManager::ReturnDescriptionToINV() {
    // A child under DescriptionPos is taken to mean that the panel is home already, so nothing is
    // moved or closed.
    if (UI->DescriptionPos->ChildCount() > 0)
        return;
    UI->close_Description_BTN->SetActive(false);
    PlaceDescription(UI->DescriptionPos, true);
}

// Shared by lending and returning. A lent panel shows no lock, equip, discard or close controls.
// It ends closed either way, so the former item's details do not appear in the new place.
void InventoryManager::PlaceDescription(Ref<Object> parent, bool withButtons) {
    UI->DesPanel->GetObject().SetParent(parent, KeepPose::Local);
    UI->LockContent->SetActive(withButtons);
    UI->equipButton->SetActive(withButtons);
    UI->discardButton->SetActive(withButtons);
    UI->closeButton->SetActive(withButtons);
    CloseDescriptionPanel();
}

// Filling it

void InventoryManager::DisplayitemDetail(const BaseItem& item, bool isBroke) {
    const ItemScriptable& model = *item.ItemData;
    DisplayHeading(model);
    // Has to follow DisplayHeading, which writes the weight of a single piece into the same label.
    DisplayWeight(item);
    // Equipment above level 0 shows the status stored with the item itself. At level 0 the model's
    // own bonuses are shown.
    if (item.EquipItemData() && item.ItemIdentifier->itemLevel > 0)
        DisplayStatusContents(item, isBroke);
    else if (item.EquipItemData())
        DisplayStatusContents(*item.EquipItemData(), isBroke);
    DisPlayDescriptionText(model.description);
}

// A stack's total follows its quantity, so it is written again whenever the open panel's stack changes.
void InventoryManager::DisplayWeight(const BaseItem& item) {
    // Four pieces of weight 0.5 show 0.5 as the weight and 2 as the total. A model that does not
    // stack shows its single weight.
    const ItemScriptable& model = *item.ItemData;
    UI->Description_Weight->text = model.isMultipleItem
                                       ? fmt::format("Weight / Total : {} / {}", FormatNumber(model.weight),
                                                     FormatNumber(model.weight * float(item.Qty())))
                                       : fmt::format("Weight : {} ", FormatNumber(model.weight));
}

void InventoryManager::DisplayModelDetail(const ItemScriptable& model) {
    // Works from a model alone, with no owned item behind it, so there is no quantity, level or
    // breakage to show. It clears the old texts itself but neither opens the panel nor sets up its
    // buttons.
    ResetDescriptionText();
    DisplayHeading(model);
    if (const auto* equipment = model.Successes<Equipable_ScriptableObject>())
        DisplayStatusContents(*equipment, false);
    DisPlayDescriptionText(model.description);
}

// All that is the same for every item of a model.
void InventoryManager::DisplayHeading(const ItemScriptable& model) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    UI->descriptionItemNameText->text = model.itemName;
    UI->DescriptionDisplayItemBoarder->picture = data.GetItemBGByRarity(model.rarity);
    UI->DescriptionDisplayItemImage->picture = data.GetItemImageByID(model.itemId);
    UI->descriptionItemRarityText->text = EnumName(model.rarity);
    UI->descriptionItemRarityText->color = UI->tierBG->color = TavrinsDataBase::GetColorBorderByRarity(model.rarity);
    UI->Description_Weight->text = fmt::format("Weight : {} ", FormatNumber(model.weight));
    if (const auto* consumable = model.Successes<Consumable_ScriptableObject>())
        DisplayEffectContents(*consumable);
}

void InventoryManager::DisplayEffectContents(const Consumable_ScriptableObject& data) {
    if (data.Effects.empty())
        return;
    // Names and values go to two separate labels, one line per effect in the same order, so that
    // the third value stands for the third name. An entry added to one list needs its partner in
    // the other.
    std::vector<std::string> names, values;
    for (const auto& [kind, stat] : data.Effects) {
        names.push_back(PlayerStatusManager::GetEffectReadableText(kind) + " " +
                        PlayerStatusManager::GetStatReadableText(stat.statName));
        values.push_back(FormatNumber(stat.modValue) + (PlayerStatusManager::IsPercentage(stat.statName) ? "%" : ""));
    }
    UI->itemEffectText->text = Join(names, "\n");
    UI->itemEffectValueText->text = Join(values, "\n");
    UI->ItemEffect->SetActive(true);
    // The dividing line depends on whether the status block is active at this moment.
    UI->effectLine->SetActive(UI->ItemStatus->IsActiveSelf());
}

void InventoryManager::DisplayStatusContents(const Equipable_ScriptableObject& data, bool isBroke) {
    List<StatStruct> stats;
    for (const ItemStatus& bonus : data.Status)
        stats.push_back({bonus.statusKeys, bonus.value});
    // A model without bonuses leaves the status block hidden.
    if (!stats.empty())
        DisplayStats(stats, isBroke);
}

void InventoryManager::DisplayStatusContents(const BaseItem& item, bool isBroke) {
    DisplayStats(item.ItemIdentifier->status, isBroke);
}

void InventoryManager::DisplayStats(const List<StatStruct>& stats, bool isBroke) {
    std::vector<std::string> names, values;
    for (const auto& [stat, value] : stats) {
        names.push_back(PlayerStatusManager::GetStatReadableText(stat));
        // A broken item shows 0 in red for each stat; a bonus of 12 is shown as 0, but the stored
        // value stays 12.
        values.push_back(
            fmt::format("<color={}>{}</color>", isBroke ? "red" : "white", FormatNumber(isBroke ? 0 : value)));
    }
    UI->mainStatusText->text = Join(names, "\n");
    UI->mainStatusValueText->text = Join(values, "\n");
    UI->ItemStatus->SetActive(true);
}

void InventoryManager::DisPlayDescriptionText(const std::string& text) {
    UI->descriptionText->text = text;
    UI->ItemDescription->SetActive(true);
    // Reads which blocks are active, so the description has to be written after status and
    // effects. With neither shown there is nothing to divide, and the line is hidden.
    UI->descriptionLine->SetActive(UI->ItemStatus->IsActiveSelf() || UI->ItemEffect->IsActiveSelf());
}

// Its buttons

void InventoryManager::InitializeDescriptionButton(BaseItem& item) {
    const MainType type = item.ItemData->mainType;
    const int level = item.ItemIdentifier->itemLevel;
    UI->descriptionitemLevel->text = level > 0 ? fmt::format("+{}", level) : "";
    // The button is reused from item to item. Without clearing, one click would also run the
    // action of an item shown earlier.
    UI->equipButton->Clicked.Clear();
    // Items of other types get no button here, and neither branch below runs for them.
    UI->equipButton->SetActive(type == MainType::Equipable || type == MainType::Consumable);

    if (type == MainType::Equipable) {
        UI->durabilityBar->fill = item.Durability() / item.MaxDurability();
        UI->Durable_Bg->SetActive(true);
        UI->DescriptionDisplayItemBroken->SetActive(item.IsBroked());
        UI->equipButtonText->text = item.IsEquipped() ? "Unequipped" : "Equip";
        // The label is fixed when the panel is filled, but ToggleEquipped asks whether the item is
        // worn at the time of the click.
        UI->equipButton->Clicked.Add(this, [this, shown = Ref(item)] { ToggleEquipped(*shown); });
    } else if (type == MainType::Consumable) {
        UI->equipButtonText->text = "Use";
        // Keeps the item's entry rather than its widget, so the click does not depend on what the
        // widget shows by then.
        UI->equipButton->Clicked.Add(
            this, [entry = item.ItemIdentifier] { Consumable_Manager::Instance()->UseConsumeable(entry); });
    }
}

int InventoryManager::CalculateEquipSlot(const ItemScriptable& item) const {
    const auto* equipment = item.Successes<Equipable_ScriptableObject>();
    // For equipment, the target also depends on whether a weapon is already worn. Anything that is
    // not equipment falls back to the main weapon slot.
    return equipment ? equipment->TargetSlot(CharacterData->IsEquipWeapon()) : EquipmentSlots::MainWeapon;
}

void InventoryManager::ToggleEquipped(const BaseItem& item) {
    // The panel closes even for the keepsake, which then stops without a request or a sound.
    CloseDescriptionPanel();
    if (item.ItemData->itemId == KeepsakeId)
        return;
    // Either branch only sends a request. The worn mark itself changes in EquipEquipment and
    // UnEquipEquipment.
    if (item.IsEquipped())
        UnequipItem(item.DictionaryKey());
    else
        EquipItem(item.DictionaryKey(), CalculateEquipSlot(*item.ItemData));
    PlayUISound(UI_EquipItem_Button);
}

void InventoryManager::InitializedLockedButton(std::function<void()> action) {
    UI->lockedButton->Clicked.Clear();
    UI->lockedButton->Clicked.Add(this, std::move(action));
}

void InventoryManager::OnClickedLocked(BaseItem& item) {
    // Flips the flag on this side at once, without waiting for an answer, and keeps the new value:
    // an unlocked item gives true, which is sent, picks the lock sound and switches the icon.
    const bool locked = item.ItemIdentifier->isLocked = !item.IsLocked();
    Player()->RPC->CmdLockedItem(locked, item.DictionaryKey());
    PlayUISound(locked ? UI_LockItem : UI_UnlockItem);
    DisplayLockedItem(item);
}

void InventoryManager::DisplayLockedItem(const BaseItem& item) {
    UI->iconLocked_IMG->SetActive(item.IsLocked());
    UI->iconUnLock_IMG->SetActive(!item.IsLocked());
}

void InventoryManager::InitializedDiscardItemButton(BaseItem& item) {
    UI->discardButton->Clicked.Clear();
    UI->discardButton->Clicked.Add(this, [this, shown = Ref(item)] { ActiveDiscardItem(*shown); });
}

void InventoryManager::ActiveDiscardItem(BaseItem& item) {
    // The lock is tested first, so an item both locked and worn gets the message about the lock.
    PopUP_Manager& popUps = *PopUP_Manager::Instance();
    if (item.IsLocked())
        popUps.OpenWarning("This Item is locked.");
    else if (SlotHolding(CharacterData->Equipments(), item.DictionaryKey()))
        popUps.OpenWarning("This Item is Equipped.");
    else
        popUps.OpenItemDetailPopUp(item, "Discard", OnDiscardItem(item), item.Qty() != 1);
}

// By GUID, for the widget may stand for another item by the time of the answer.
std::function<void()> InventoryManager::OnDiscardItem(const BaseItem& item) {
    // The GUID is copied now, but the quantity is read from the popup when the answer comes, so it
    // is the amount chosen by then. Closing the panel also drops the highlight before the removal
    // is requested.
    return [this, guid = item.DictionaryKey()] {
        CloseDescriptionPanel();
        RemoveItem(ItemStruct{guid, PopUP_Manager::Instance()->CurrentQty()});
    };
}
