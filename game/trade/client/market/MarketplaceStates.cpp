/*
 * Fills the tabs of the marketplace window and sends the player's offers. On entering, a state
 * asks the server for lists; the Receive methods take the answers and build rows, and a click on a
 * row or a bag item fills the shared detail panel. The packs kept in _currentItemPack serve both
 * tabs: the purchase tab opens a model's listings from them, and the sell tab draws its price
 * statistics from them. What a state puts into the containers it takes out again on exit.
 */
#include "game/trade/client/market/MarketplaceStates.h"

#include "engine/base/NumberFormat.h"
#include "engine/base/Strings.h"
#include "game/trade/client/BagLoan.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/market/MarketplaceManager.h"
#include "game/trade/client/market/UI_Marketplace_PopUp.h"

using namespace TradeWindow;

namespace {

struct Prices {
    int lowest, average, highest;
};

/// A pack is never empty.
Prices PricesOf(const MarketplaceItemPack& pack) {
    const auto [lowest, highest] = std::ranges::minmax_element(pack.items, {}, &MarketplaceItem::price);
    // Summed in 64 bits, as two listings at 2,000,000,000 already exceed an int. The average
    // itself fits, since it lies between the lowest and the highest price.
    std::int64_t sum = 0;
    for (const MarketplaceItem& listing : pack.items)
        sum += listing.price;
    // The division drops the fraction: prices of 10, 20 and 25 give 10, 18 and 25.
    return {lowest->price, static_cast<int>(sum / std::ssize(pack.items)), highest->price};
}

void Describe(const UI_Marketplace_PopUp& view, const ItemScriptable& model, int level) {
    // Level 3 adds " +3" to the name; level 0 leaves the name bare.
    view.itemDetail_name_text->text = level > 0 ? fmt::format("{} +{}", model.itemName, level) : model.itemName;
    view.itemDetail_image->picture = TavrinsDataBase::Instance()->GetItemImageByID(model.itemId);
    view.itemDetail_description_text->text = model.description;
    view.itemDetail_panel->SetActive(true);
}

}  // namespace

void MarketplaceBaseState::OnEnterState(MarketplaceManager& manager) {
    Manager = &manager;
}

UI_Marketplace_PopUp& MarketplaceBaseState::UI() const {
    return *Manager->UI;
}

// The purchase tab

void MarketplacePurchaseState::OnEnterState(MarketplaceManager& manager) {
    // The base must run first: it sets Manager, which UI() dereferences.
    MarketplaceBaseState::OnEnterState(manager);
    RPC().RequestMarketPlaceItem();
}

void MarketplacePurchaseState::OnExitState() {
    ReturnRows(*UI().marketplace_Allitem_containers);
    ReturnRows(*UI().marketplace_Specificitem_containers);
}

void MarketplacePurchaseState::OnReceiveMarketplaceitem(const List<MarketplaceItemPack>& items) {
    // Stores the packs before any row exists, because the rows' clicks read them from
    // _currentItemPack.
    MarketplaceBaseState::OnReceiveMarketplaceitem(items);
    ReturnRows(*UI().marketplace_Allitem_containers);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Ref<LongItemUIDisplayer> row = TakeRow(UI().marketplace_Allitem_containers);
        row->SetUpMarketplaceitemComponent(*ModelOf(items[i].modelId), items[i].qty, PricesOf(items[i]).lowest);
        // Only the index is captured. It stays valid because a new list replaces the packs and
        // these rows together.
        row->ItemButton->Clicked.Add(this, [this, i] { ShowListings(_currentItemPack.at(i)); });
    }
}

void MarketplacePurchaseState::ShowListings(const MarketplaceItemPack& pack) {
    // The detail still shown would belong to a listing of the model viewed before.
    UI().itemDetail_panel->SetActive(false);
    ReturnRows(*UI().marketplace_Specificitem_containers);
    for (const MarketplaceItem& listing : pack.items) {
        const Ref<LongItemUIDisplayer> row = TakeRow(UI().marketplace_Specificitem_containers);
        row->SetUpSelectedMarketplaceItem(*ModelOf(pack.modelId), listing.price, listing.ownerID);
        // The handler holds its own copy of the listing, so the row keeps working after newer
        // packs replace _currentItemPack.
        row->ItemButton->Clicked.Add(this, [this, listing] { ShowDetail(listing); });
    }
}

void MarketplacePurchaseState::ShowDetail(const MarketplaceItem& listing) const {
    const ItemIdentifier& item = *listing.item;
    // The names and values line up in two columns, as the text is drawn with letters of one width.
    std::string stats;
    // A name of 6 letters is padded to 20, then come a space and the value, set to the right in
    // 10. A name longer than 20 is not cut and pushes its value out of line.
    for (const auto& [stat, value] : item.status)
        stats += fmt::format("{:<20} {:>10}\n", EnumName(stat), FormatNumber(value));
    std::string elements;
    for (const ItemElemental& element : item.itemElemental)
        elements += fmt::format("{}\n", EnumName(element.elementName));

    UI().itemDetail_status_text->text = stats;
    // An item without stats or elements hides that block rather than showing an empty one.
    UI().itemDetail_status_content->SetActive(!stats.empty());
    UI().itemDetail_element_text->text = elements;
    UI().itemDetail_element_content->SetActive(!elements.empty());
    Describe(UI(), *ModelOf(item.itemModelID), item.itemLevel);
}

// The sell tab

void MarketplaceSellState::OnEnterState(MarketplaceManager& manager) {
    MarketplaceBaseState::OnEnterState(manager);
    // The filter leaves out equipment that is chipped; IsChipped is asked only of items that have
    // equipment data. The loan begun here is ended in OnExitState.
    BagLoan::Begin<ItemMarketplacelState>(*UI().marketplace_bagitem_containers, [](const BaseItem& item) {
        return IsSellable(item) && !(item.EquipItemData() && item.IsChipped());
    });
    RPC().RequestMarketPlaceSellItemList();
    // For the price statistics.
    RPC().RequestMarketPlaceItem();
}

void MarketplaceSellState::OnExitState() {
    ClearOwnListings();
    BagLoan::End(*UI().marketplace_bagitem_containers);
}

// These rows are instantiated for the list, so they are destroyed, unlike the purchase tab's rows,
// which are given back through ReturnRows.
void MarketplaceSellState::ClearOwnListings() const {
    for (const Ref<Object>& row : UI().marketplace_sellitem_containers->Children())
        row->Destroy();
}

void MarketplaceSellState::ReceiveSellItemList(const List<MarketplaceItem>& items) {
    // The list received is the whole list, not an addition to the rows on show.
    ClearOwnListings();
    for (const MarketplaceItem& listing : items)
        Instantiate<MarketplaceItemUIDisplayer>(Manager->listingRow, {.parent = UI().marketplace_sellitem_containers})
            ->SetUpOwnerSellItem(*ModelOf(listing.item->itemModelID), listing.price, listing.isActive);
}

void MarketplaceSellState::OnClickedItemInBagContent(BaseItem& item) {
    MoveHighlight(_currentSelectedItem, &item);
    Describe(UI(), *item.ItemData, item.ItemIdentifier->itemLevel);
    ShowPriceStatistics(item.ItemData->itemId);
    UI().itemDetail_qty_inputfield->SetText("1");
}

void MarketplaceSellState::ShowPriceStatistics(const std::string& modelId) const {
    const auto pack = std::ranges::find(_currentItemPack, Text(modelId), &MarketplaceItemPack::modelId);
    const bool isListed = pack != _currentItemPack.end();
    // PricesOf needs a pack with listings, so it is called only when one was found. Until the
    // packs arrive, or when nobody lists the model, the labels show "-".
    const Prices prices = isListed ? PricesOf(*pack) : Prices{};
    const auto text = [&](int price) { return isListed ? std::to_string(price) : "-"; };
    UI().itemDetail_avgprice_text->text = text(prices.average);
    UI().itemDetail_lowprice_text->text = text(prices.lowest);
    UI().itemDetail_hiprice_text->text = text(prices.highest);
    // The average is offered as the starting price; without listings the player has to type one.
    UI().itemDetail_price_inputfield->SetText(isListed ? text(prices.average) : "");
}

void MarketplaceSellState::OnProcess() {
    const std::optional<int> qty = ParseNumber<int>(Trim(UI().itemDetail_qty_inputfield->GetText()));
    const std::optional<int> price = ParseNumber<int>(Trim(UI().itemDetail_price_inputfield->GetText()));
    // Without a selected item, or when either field does not parse as a number, nothing is sent
    // and the panel stays as it is.
    if (!_currentSelectedItem || !qty || !price)
        return;

    // A single item is offered under its own identifier, and the quantity typed is not used.
    ItemPtr offered = _currentSelectedItem->ItemIdentifier;
    if (_currentSelectedItem->ItemData->isMultipleItem) {
        // A stackable item gets a new identifier with just the model and the quantity. Writing the
        // quantity through the old pointer would change the stack in the bag.
        offered = std::make_shared<ItemIdentifier>();
        offered->itemModelID = _currentSelectedItem->ItemData->itemId;
        offered->itemQty = *qty;
    }
    RPC().RegisterItemOnMarket(offered, *price);

    // The widget may go back to the pool now, and come to stand for another item.
    MoveHighlight(_currentSelectedItem, nullptr);
    UI().itemDetail_panel->SetActive(false);
}
