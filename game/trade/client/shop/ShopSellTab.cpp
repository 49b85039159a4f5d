// ShopManager: the sell tab.

#include "engine/base/NumberFormat.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/items/client/InventoryManager.h"
#include "game/trade/client/BagLoan.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"

using namespace TradeWindow;
using enum UIEnums::UniversalUI;
using TavrinsShop::SellItemData;

void ShopManager::EnterSellState() {
    UI->sell_sellPanel->SetActive(true);
    BagLoan::Begin<ItemSellState>(*UI->sell_bag_contents_position, IsSellable);
    // The goods tab uses the same total for its selected row, so it starts from zero here before
    // any line is added.
    SetTotalPrice(0);
}

void ShopManager::CloseSellState() {
    // The list goes first, while the bag widgets are still on loan: it removes their selection
    // marks, and ending the loan comes after.
    ClearSellList();
    BagLoan::End(*UI->sell_bag_contents_position);
    UI->sell_sellPanel->SetActive(false);
}

// A second tap on a chosen widget takes it back. A stackable item asks for a quantity first, and a
// single piece goes straight in with 1.
void ShopManager::OnClickedItemToSell(BaseItem& item) {
    if (item.IsSelected())
        CancleAddSellItem(&item);
    else if (item.ItemData->isMultipleItem)
        EnableSellDescription(item);
    else
        ConfirmAddSellItem(item, 1);
}

void ShopManager::EnableSellDescription(BaseItem& item) {
    // The quantity is read when the player confirms, not when the pop-up opens. The captured
    // references keep the widget and the shop alive until then.
    const auto add = [shop = Ref<ShopManager>(this), chosen = Ref<BaseItem>(&item)] {
        shop->ConfirmAddSellItem(*chosen, PopUP_Manager::Instance()->CurrentQty());
    };
    PopUP_Manager::Instance()->OpenItemDetailPopUp(item, "Sell", add, true);
}

void ShopManager::ConfirmAddSellItem(BaseItem& item, int qty) {
    const Ref<NormalItemUIDisplayer> copy = TakeTile(UI->sellcontent);
    copy->GetObject().SetName(item.DictionaryKey());
    copy->CloneDisplayWithQuantities(*item.ItemDisplay);
    copy->ItemQty->text = std::to_string(qty);
    // Tapping the copy in the list does the same as tapping the selected widget in the bag.
    copy->ItemButton->Clicked.Add(this, [this, original = Ref<BaseItem>(&item)] { CancleAddSellItem(original); });

    // The price is kept with the line, so that cancelling takes off exactly what was added: 4
    // units at 30 raise a total of 50 to 170, and cancelling brings it back to 50.
    const int price = item.ItemData->sellPrice * qty;
    _SelledItemCollection.push_back({&item, copy, {item.DictionaryKey(), qty}, price});
    SetTotalPrice(_totalPrice + price);
    item.SetSelected(true);
    PlayUISound(UI_Select);
}

// Taken by value, so the widget stays referenced after its line is erased. An item that is not in
// the list changes nothing.
void ShopManager::CancleAddSellItem(Ref<BaseItem> item) {
    const auto line = std::ranges::find(_SelledItemCollection, item, &SellItemData::originalItem);
    if (line == _SelledItemCollection.end())
        return;
    PlayUISound(UI_Deselect_Button);
    SetTotalPrice(_totalPrice - line->price);
    item->SetSelected(false);
    ReturnTile(line->cloneDisplayer->GetObject());
    _SelledItemCollection.erase(line);
}

void ShopManager::ClearSellList() {
    // The member is emptied before the loop, which then works on the old lines.
    for (const SellItemData& line : std::exchange(_SelledItemCollection, {}))
        line.originalItem->SetSelected(false);
    ReturnTiles(*UI->sellcontent);
    SetTotalPrice(0);
}

void ShopManager::OnSelectAll() {
    PlayUISound(UI_Select);
    // Starting from an empty list keeps items that were already chosen from being added twice;
    // each then goes in with its whole quantity.
    ClearSellList();
    for (const Ref<BaseItem>& item : InventoryManager::Instance()->SellAbleItems())
        ConfirmAddSellItem(*item, item->Qty());
}

void ShopManager::DeselectAllSellItems() {
    PlayUISound(UI_Cancel);
    ClearSellList();
}

void ShopManager::OnClickedSell() {
    if (_SelledItemCollection.empty())
        return;
    PlayUISound(UI_Select);
    std::vector<Ref<ItemUIDisplayer>> copies;
    copies.reserve(_SelledItemCollection.size());
    // The copies are only for display. The bill is built from the list when the player confirms.
    for (const SellItemData& line : _SelledItemCollection)
        copies.push_back(line.cloneDisplayer);
    PopUP_Manager::Instance()->OpenItemContainersPopUp(
        copies, "Confirm Sell Items", "Do you want to sell these item for " + FormatGrouped(_totalPrice) + " coin ?",
        [shop = Ref<ShopManager>(this)] { shop->SendSale(); });
}

void ShopManager::SendSale() {
    List<ItemStruct> sale;
    // The lines are copied out before the list is cleared, since clearing drops them.
    for (const SellItemData& line : _SelledItemCollection)
        sale.push_back(line.SellData);
    ClearSellList();
    RPC().SendSellSliptToServer(sale);
    PlayUISound(UIEnums::Shop::UI_Sell_Confirm_Button);
}
