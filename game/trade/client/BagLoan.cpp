#include "game/trade/client/BagLoan.h"

#include "game/items/client/InventoryManager.h"
#include "game/items/client/SortingSystems.h"
#include "game/trade/client/TradeWindow.h"

namespace {

void MoveGrid(Ref<Object> place, bool home) {
    UI_Inventory_PopUp& bag = *InventoryManager::Instance()->UI;
    bag.BagContents->SetParent(place, KeepPose::Local);
    bag.weight_contents->SetActive(home);
    bag.allSortingButton->Invoke();
}

}  // namespace

void BagLoan::Take(Filter usable, Claim claim) {
    isUsable = usable;
    claimItem = claim;
    MoveGrid(&GetObject(), false);
    LateUpdate();
    // The tiles left showing are a different list from the one scrolled in the bag.
    TradeWindow::ScrollToTop(*InventoryManager::Instance()->UI->itemContainers);
}

void BagLoan::LateUpdate() {
    if (!isUsable)
        return;
    for (const auto& [guid, item] : InventoryManager::Instance()->ItemInBag) {
        if (isUsable(*item))
            claimItem(*item);
        else
            item->SetActive(false);
    }
}

void BagLoan::End(Object& place) {
    const Ref<BagLoan> loan = place.GetComponent<BagLoan>();
    if (!loan || !std::exchange(loan->isUsable, nullptr))
        return;

    InventoryManager& bag = *InventoryManager::Instance();
    for (const auto& [guid, item] : bag.ItemInBag) {
        item->SetSelected(false);
        item->SetState(std::make_shared<ItemInventoryState>());
        item->ItemDisplay->StopSelectedItem();
        item->ItemDisplay->NormalItem->StopHighLight();
        item->ItemDisplay->SetDefaultFaded();
        item->SetActive(true);
    }
    bag.UI->sortButton_Container->SetActive(true);
    MoveGrid(bag.UI->inventory_ref_position, true);
    SortingSystems::Instance()->SortingInventory();
}
