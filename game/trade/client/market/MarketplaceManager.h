#pragma once

#include "engine/render/Texture.h"
#include "game/core/Singleton.h"
#include "game/trade/client/market/MarketplaceStates.h"

enum class MarketplaceState { None, Purchase, Sell, History };

/// The marketplace window. Each choice of a tab makes a fresh state, which asks the server afresh.
class MarketplaceManager : public Singleton<MarketplaceManager> {
public:
    /// A row of the player's own listings.
    TemplatePtr listingRow;
    TexturePtr selectedTab, defaultTab;
    FIELDS(listingRow, selectedTab, defaultTab)

    Ref<UI_Marketplace_PopUp> UI;
    /// Null while the window is closed.
    std::shared_ptr<MarketplaceBaseState> _marketState;
    /// The same state, while it is of that kind.
    std::shared_ptr<MarketplacePurchaseState> PurchaseState;
    std::shared_ptr<MarketplaceSellState> SellState;

    void OpenMarketplace();
    void CloseMarketplace();
    void ChangeMarketPlaceState(MarketplaceState state);

private:
    void Initialized();
    void LeaveState();
};
