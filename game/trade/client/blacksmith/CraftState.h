#pragma once

#include "game/trade/client/blacksmith/BlacksmithState.h"

/// The craft tab: what the blacksmith can make, a recipe against the bag, and the reveal of what was made.
class CraftState : public BlacksmithState {
public:
    void EnterState() override;
    void ExitState() override;
    void OnProcess() override;
    void OnProcessComplete() override;

    void SortingAll() override;
    void SortingWeapon() override;
    void SortingEquipments() override;
    void SortingConsumable() override;

    void OnClickedMax() override;
    void OnClickedMin() override;
    void OnClickedAdd() override;
    void OnClickedRemove() override;

    void OnClickSkipCraftAnimation();

private:
    bool CanPay() const override;
    void OnUpdateProcessQty() override;

    void GenerateCraftitem(const std::vector<ItemModel>& itemCollection);
    void SortingItem(Ref<Button> button, bool (*shown)(const ItemScriptable&));
    void DisplayCraftItemDetail(const ItemDisplayStruct& row);
    void DisplayCraftItemOnDescription(ItemModel item);
    void ChangeBGToSelectedItem(const ItemDisplayStruct& row);
    void ChangeBGToDeselectedItem();
    int MaxCraftQty() const;
    void ChooseQty(int value);

    Routine StartCraftingParticle();
    void Reveal();
    Routine LowerCloseOnceConfirmed();
    static void RaiseClose(bool over);
    static bool CloseRaised();

    std::vector<ItemDisplayStruct> _currentCraftableItemOnStore;
    ItemDisplayStruct _currenSelectedItem;
    Ref<Button> _currentSortingBtn;
    /// Whose bill is shown. The player may be reading about another row meanwhile.
    ItemModel recipe;
    /// The crafted line of the last bill sent.
    ItemStruct ordered;
    Routine reveal;
    /// Waits for what was made to be confirmed, to put the X back among the window's own widgets.
    Routine lowering;
};
