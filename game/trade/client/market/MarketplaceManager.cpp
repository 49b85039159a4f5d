/*
 * Opens and closes the marketplace window and switches its tabs. The work of a tab is done by a
 * state object: the manager makes a new one for the chosen tab, lets it enter, hands it the clicks
 * on the process button, and lets it exit before the next one takes over. The buttons are bound at
 * the first opening.
 */
#include "game/trade/client/market/MarketplaceManager.h"

#include "engine/content/Registry.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/market/UI_Marketplace_PopUp.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(MarketplaceManager);
REGISTER_COMPONENT(UI_Marketplace_PopUp);

namespace {

struct Tab {
    MarketplaceState state;
    Ref<Button> button;
    Ref<Object> panel;
};

// Ties a state to its button and its panel; both the binding of the clicks and the switching of
// the tabs run over this list.
std::vector<Tab> TabsOf(const UI_Marketplace_PopUp& view) {
    return {{MarketplaceState::Purchase, view.purchase_state, view.purchase_state_UI},
            {MarketplaceState::Sell, view.sell_state, view.sell_state_UI},
            {MarketplaceState::History, view.history_state, view.history_state_UI}};
}

}  // namespace

void MarketplaceManager::Initialized() {
    UI = UI_Manager::Instance()->Marketplace;
    // The state is looked up at the time of the click, since a change of tab replaces it.
    UI->process_button->Clicked.Add(this, [this] { _marketState->OnProcess(); });
    UI->close_button->Clicked.Add(this, &MarketplaceManager::CloseMarketplace);
    for (const Tab& tab : TabsOf(*UI))
        tab.button->Clicked.Add(this, [this, state = tab.state] { ChangeMarketPlaceState(state); });
}

void MarketplaceManager::OpenMarketplace() {
    if (!UI)
        Initialized();
    TradeWindow::Open(*UI->marketplace_UI, "Shop");
    ChangeMarketPlaceState(MarketplaceState::Purchase);
}

void MarketplaceManager::CloseMarketplace() {
    LeaveState();
    TradeWindow::Close(*UI->marketplace_UI);
}

void MarketplaceManager::LeaveState() {
    if (_marketState)
        _marketState->OnExitState();
    // The typed pointers share ownership with _marketState, so all three must go for the old state
    // to be released.
    _marketState = nullptr;
    PurchaseState = nullptr;
    SellState = nullptr;
    UI->itemDetail_panel->SetActive(false);
}

void MarketplaceManager::ChangeMarketPlaceState(MarketplaceState state) {
    if (state == MarketplaceState::None)
        return;
    // Choosing the tab that is already open is not skipped: its state exits and a new one loads
    // the lists again.
    LeaveState();
    for (const Tab& tab : TabsOf(*UI)) {
        TradeWindow::SetPicture(*tab.button, tab.state == state ? selectedTab : defaultTab);
        tab.panel->SetActive(tab.state == state);
    }
    UI->description_purchase_contents->SetActive(state == MarketplaceState::Purchase);
    UI->description_sell_contents->SetActive(state == MarketplaceState::Sell);

    if (state == MarketplaceState::Purchase)
        _marketState = PurchaseState = std::make_shared<MarketplacePurchaseState>();
    else if (state == MarketplaceState::Sell)
        _marketState = SellState = std::make_shared<MarketplaceSellState>();
    else
        _marketState = std::make_shared<MarketplaceBaseState>();
    _marketState->OnEnterState(*this);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}
