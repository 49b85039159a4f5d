#pragma once

#include "game/items/ItemIdentifier.h"
#include "game/items/client/ItemStates.h"
#include "game/items/client/ItemUIDisplayer.h"

class Equipable_ScriptableObject;

/// The widget of one entry of the bag.
class BaseItem : public Component {
public:
    Ref<ItemUIDisplayer> ItemDisplay;
    FIELDS(ItemDisplay)

    ItemModel ItemData;
    /// The same record as the character's.
    ItemPtr ItemIdentifier = std::make_shared<::ItemIdentifier>();
    /// Its copy on an equipment slot, while it is worn.
    Ref<ItemUIDisplayer> _cloneItemDisplay;
    ItemStateContext _stateContext;
    /// Orders widgets of equal score.
    int placeInBag = 0;

    /// Makes a widget fresh from the pool stand for that entry.
    void Show(ItemPtr identifier, ItemModel model);
    void SetState(std::shared_ptr<IItemState> state) { _stateContext.SetState(std::move(state), *this); }
    void OnClikckedItem() { _stateContext.OnClickedItem(*this); }

    const Text& DictionaryKey() const { return ItemIdentifier->itemGUID; }
    int Qty() const { return ItemIdentifier->itemQty; }
    void SetQty(int qty);
    float Durability() const { return ItemIdentifier->itemDurability; }
    bool IsLocked() const { return ItemIdentifier->isLocked; }
    /// Null, and 0, if it is not equipment.
    const Equipable_ScriptableObject* EquipItemData() const;
    float MaxDurability() const;
    bool IsChipped() const { return Durability() < MaxDurability(); }
    bool IsBroked() const { return Durability() <= 0; }
    /// Shows or hides the broken mark, on equipment only.
    void SetBroked(bool broken);
    /// Shows the refine level, if there is one, here and on the slot's copy.
    void ShowLevel();

    bool IsSelected() const { return isselected; }
    void SetSelected(bool selected);
    bool IsEquipped() const { return isEquipped; }
    void SetEquipped(bool equipped);

    int SortingScore() const;
    int EquipSlotScore() const;

private:
    bool isselected = false;
    bool isEquipped = false;
};
