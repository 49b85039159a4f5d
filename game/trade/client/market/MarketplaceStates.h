#pragma once

#include "game/trade/MarketplaceItem.h"

class BaseItem;
class MarketplaceManager;
class UI_Marketplace_PopUp;

/// A tab of the marketplace window. By itself it is the history tab, which is empty.
class MarketplaceBaseState : public Referent {
public:
    virtual void OnEnterState(MarketplaceManager& manager);
    virtual void OnExitState() {}
    virtual void OnProcess() {}
    virtual void OnReceiveMarketplaceitem(const List<MarketplaceItemPack>& items) { _currentItemPack = items; }

protected:
    UI_Marketplace_PopUp& UI() const;

    Ref<MarketplaceManager> Manager;
    std::vector<MarketplaceItemPack> _currentItemPack;
};

/// Shows what is listed: the models, a model's listings, and one listing in detail.
class MarketplacePurchaseState : public MarketplaceBaseState {
public:
    void OnEnterState(MarketplaceManager& manager) override;
    void OnExitState() override;
    void OnReceiveMarketplaceitem(const List<MarketplaceItemPack>& items) override;

private:
    void ShowListings(const MarketplaceItemPack& pack);
    void ShowDetail(const MarketplaceItem& listing) const;
};

/// Shows the player's own listings, and lists a bag item at the price typed.
class MarketplaceSellState : public MarketplaceBaseState {
public:
    void OnEnterState(MarketplaceManager& manager) override;
    void OnExitState() override;
    void OnProcess() override;

    void ReceiveSellItemList(const List<MarketplaceItem>& items);
    void OnClickedItemInBagContent(BaseItem& item);

private:
    void ShowPriceStatistics(const std::string& modelId) const;
    void ClearOwnListings() const;

    Ref<BaseItem> _currentSelectedItem;
};
