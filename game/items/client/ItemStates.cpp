/*
 * Routes taps and selection changes on a bag widget to whichever window is using the bag at the
 * time. ItemStateContext holds one state per widget and forwards events to it; the states pass
 * them on to the inventory, shop, market, cooking or blacksmith managers. The repair and refine
 * states also remember their widget on entry, so that it can be refreshed later without being
 * passed in again.
 */
#include "game/items/client/ItemStates.h"

#include "game/items/client/InventoryManager.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/RefinementState.h"
#include "game/trade/client/blacksmith/RepairState.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/market/MarketplaceManager.h"
#include "game/trade/client/market/MarketplaceStates.h"
#include "game/trade/client/shop/ShopManager.h"

namespace {

/// What the server's repair sets.
constexpr float RepairedDurability = 100;

}  // namespace

void ItemStateContext::SetState(std::shared_ptr<IItemState> newState, BaseItem& item) {
    // The local copy keeps the state alive during its own call, even if that call replaces
    // _currentState.
    if (const auto state = _currentState)
        state->OnExitState(item);
    // Stored after the old state's exit and before the new one's entry, so a context asked during
    // OnEnterState already gives the new state.
    _currentState = newState;
    if (newState)
        newState->OnEnterState(item);
}

void ItemStateContext::OnClickedItem(BaseItem& item) const {
    if (const auto state = _currentState)
        state->OnClickedItem(item);
}

void ItemStateContext::OnSelected(BaseItem& item, bool isSelected) const {
    if (const auto state = _currentState)
        state->OnSelecteditem(item, isSelected);
}

std::shared_ptr<ItemRepairState> ItemStateContext::RepairContex() const {
    return std::dynamic_pointer_cast<ItemRepairState>(_currentState);
}

std::shared_ptr<ItemRefineState> ItemStateContext::RefineContex() const {
    return std::dynamic_pointer_cast<ItemRefineState>(_currentState);
}

void ItemInventoryState::OnEnterState(BaseItem& item) {
    const Ref<Object> home = InventoryManager::Instance()->UI->itemContainers;
    if (item.GetObject().Parent() != home)
        item.GetObject().SetParent(home, KeepPose::Local);
}

void ItemInventoryState::OnClickedItem(BaseItem& item) {
    InventoryManager::Instance()->ShowDescription(item);
}

void ItemSellState::OnClickedItem(BaseItem& item) {
    ShopManager::Instance()->OnClickedItemToSell(item);
}

void ItemSellState::OnSelecteditem(BaseItem& item, bool isSelected) {
    if (isSelected)
        item.ItemDisplay->SelectedItem();
    else
        item.ItemDisplay->StopSelectedItem();
}

void ItemMarketplacelState::OnClickedItem(BaseItem& item) {
    // SellState may be null, and then the tap does nothing.
    if (const auto tab = MarketplaceManager::Instance()->SellState)
        tab->OnClickedItemInBagContent(item);
}

void ItemCookingState::OnClickedItem(BaseItem& item) {
    Cooking_Manager::Instance()->OnClickIngredient(item);
}

void ItemRepairState::OnEnterState(BaseItem& item) {
    _item = item;
}

void ItemRepairState::OnClickedItem(BaseItem& item) {
    // Null unless the blacksmith's current tab is the repair tab, so a tap under another tab is
    // ignored.
    if (auto* tab = BlackSmith_Manager::Instance()->Current<RepairState>())
        tab->DisplayRepairItemDetal(item);
}

// Valid only after OnEnterState has set _item. It changes the client's record and takes off the
// broken mark without waiting for OnReceiveDurability.
void ItemRepairState::UpdateDurability() {
    _item->ItemIdentifier->itemDurability = RepairedDurability;
    _item->SetBroked(false);
}

void ItemRefineState::OnEnterState(BaseItem& item) {
    _item = item;
}

void ItemRefineState::OnClickedItem(BaseItem& item) {
    if (auto* tab = BlackSmith_Manager::Instance()->Current<RefinementState>())
        tab->DisplayCurrentSelectItemOnDescription(item);
}

void ItemRefineState::UpdateRefine() {
    _item->ShowLevel();
}
