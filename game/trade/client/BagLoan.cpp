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

void BagLoan::Take(Filter usable, Nothing nothing, Claim claim) {
    isUsable = usable;
    claimItem = claim;
    well = nothing.well;
    nothingUsable = nothing.words;
    nothingOfTheKind = nothing.ofTheKind;
    MoveGrid(&GetObject(), false);
    LateUpdate();
    // The tiles left showing are a different list from the one scrolled in the bag.
    TradeWindow::ScrollToTop(*InventoryManager::Instance()->UI->itemContainers);
}

void BagLoan::LateUpdate() {
    if (!isUsable)
        return;
    bool anyUsable = false, anyShown = false;
    for (const auto& [guid, item] : InventoryManager::Instance()->ItemInBag) {
        if (isUsable(*item)) {
            claimItem(*item);
            anyUsable = true;
            anyShown = anyShown || item->GetObject().IsActiveSelf();
        } else {
            item->SetActive(false);
        }
    }
    // As the last usable piece leaves, as one mended is no longer worn, or as a tab of the bag hides the rest, the
    // well says so at once.
    if (well)
        TradeWindow::SayWhatTheListOffers(*well, !anyUsable ? nothingUsable
                                                 : anyShown ? std::string_view()
                                                            : nothingOfTheKind);
}

void BagLoan::End(Object& place) {
    const Ref<BagLoan> loan = place.GetComponent<BagLoan>();
    if (!loan || !std::exchange(loan->isUsable, nullptr))
        return;
    if (const Ref<Object> well = std::exchange(loan->well, nullptr))
        TradeWindow::SayWhatTheListOffers(*well);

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
