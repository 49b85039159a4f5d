/*
 * Lists the chipped equipment of the bag and repairs one piece at a time. Picking a piece asks the
 * server for its cost, the answer fills the bill, and the process button sends the repair.
 * _currentItem ties these steps together: it is set when a piece is picked and cleared when that
 * piece is repaired or the tab is left, and answers that find it empty are ignored.
 */
#include "game/trade/client/blacksmith/RepairState.h"

#include "game/trade/client/BagLoan.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"

using namespace TradeWindow;

void RepairState::EnterState() {
    BagLoan::Begin<ItemRepairState>(
        *UI().InventoryPosition, [](const BaseItem& item) { return item.EquipItemData() && item.IsChipped(); },
        {UI().ItemDetail_Well, "Nothing you carry needs repairing.", "Nothing of this kind needs repairing."});
}

void RepairState::ExitState() {
    // Clears the pick before the bag is handed back, which also makes a late bill find no piece.
    Pick(nullptr);
    BagLoan::End(*UI().InventoryPosition);
}

void RepairState::Pick(Ref<BaseItem> item) {
    // The old bill goes first, so it is not shown beside a newly highlighted piece while the new
    // one is on its way.
    HideItemDetailPanel();
    MoveHighlight(_currentItem, item);
}

void RepairState::DisplayRepairItemDetal(BaseItem& item) {
    // Tapping the picked piece again keeps its bill and sends no second request.
    if (_currentItem == Ref<BaseItem>(&item))
        return;
    Pick(&item);
    RPC().RequestRepairItemData(item.ItemIdentifier);
}

void RepairState::OnReceivedRepairItemData(const List<ItemStruct>& itemCost, int coinCost) {
    if (!_currentItem)
        return;
    GenerateRequireMaterials(itemCost);
    SetProgressionCost(coinCost);
    UpdateProgressButton();
    DisplayItemDetailPanel(*_currentItem->ItemData, "Repair", "Repair Materials");
    UI().DurabilityContents->SetActive(true);
    // Durability counts up to 100 and the bar from 0 to 1, so 45 fills it to 0.45.
    UI().Durability_Value->fill = Clamp01(_currentItem->Durability() / 100);
}

void RepairState::OnProcess() {
    if (!_currentItem)
        return;
    PlayUISound(UIEnums::UniversalUI::UI_Select);
    RPC().ClientSendRepairItem(_currentItem->ItemIdentifier);
}

void RepairState::UpdateRepairItem(BaseItem& item) {
    // If another piece was picked in the meantime, its highlight and bill stay.
    if (_currentItem == Ref<BaseItem>(&item))
        Pick(nullptr);
}
