/*
 * Keeps one bag entry's widget in step with the record it shares with the character. Clicks and
 * selection are handed to the current state in `_stateContext`, so what they do depends on that
 * state. Broken marks and levels are drawn on the widget and, while the piece is worn, on its copy
 * in the slot. The scores decide its place in the list.
 */
#include "game/items/client/BaseItem.h"

#include "engine/content/Registry.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/client/InventoryManager.h"

REGISTER_COMPONENT(BaseItem);

void BaseItem::Show(ItemPtr identifier, ItemModel model) {
    ItemIdentifier = std::move(identifier);
    ItemData = std::move(model);
    // Set directly, not through the setters, so neither the state nor the equip icon is told.
    isselected = isEquipped = false;
    _cloneItemDisplay = nullptr;
    // Bound anew each time, because others borrow these widgets as plain tiles.
    ItemDisplay->ItemButton->Clicked.Add(this, &BaseItem::OnClikckedItem);
    ItemDisplay->SetUpDefaultDisplay(*ItemData);
}

void BaseItem::SetQty(int qty) {
    ItemIdentifier->itemQty = qty;
    ItemDisplay->NormalItem->ItemQty->text = std::to_string(qty);
}

const Equipable_ScriptableObject* BaseItem::EquipItemData() const {
    return ItemData ? ItemData->Successes<Equipable_ScriptableObject>() : nullptr;
}

float BaseItem::MaxDurability() const {
    return EquipItemData() ? EquipItemData()->maxDurability : 0;
}

void BaseItem::SetBroked(bool broken) {
    if (!EquipItemData())
        return;
    for (const Ref<ItemUIDisplayer>& display : {ItemDisplay, _cloneItemDisplay})
        if (display)
            display->NormalItem->SetAsBrokeItem(broken);
    // Runs for mended pieces as well as broken ones, but not for items that are not equipment.
    InventoryManager::Instance()->HandleBrokenItemDebuff();
}

// At level 0 the text is left untouched, not cleared.
void BaseItem::ShowLevel() {
    for (const Ref<ItemUIDisplayer>& display : {ItemDisplay, _cloneItemDisplay})
        if (display && ItemIdentifier->itemLevel > 0)
            display->SetLevelText(ItemIdentifier->itemLevel);
}

void BaseItem::SetSelected(bool selected) {
    isselected = selected;
    _stateContext.OnSelected(*this, selected);
}

void BaseItem::SetEquipped(bool equipped) {
    isEquipped = equipped;
    ItemDisplay->NormalItem->HandelEquipIcon(equipped);
}

// Unworn items stay below 100000, so worn ones come first: a rare sword in slot 0 scores 100000 +
// 20000 + 42220 = 162220.
int BaseItem::SortingScore() const {
    return (isEquipped ? 100000 + EquipSlotScore() : 0) + ItemData->DefaultSortingScore();
}

int BaseItem::EquipSlotScore() const {
    static constexpr std::array Scores{20000, 18000, 17000, 16000, 14000, 15000, 13000, 12000};
    // A negative slot turns into a huge unsigned number, so it gets 400 like any slot past 7.
    const std::size_t slot = InventoryManager::Instance()->IdentifyConsumeableSlot(DictionaryKey());
    return slot < Scores.size() ? Scores[slot] : 400;
}
