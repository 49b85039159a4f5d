/*
 * Runs a shopkeeper's window with its tabs for buying, selling and buying back. EnterNpc stores
 * the goods and opens the window; OnClickStateBTN then closes the current tab and enters the next,
 * with shopState telling which one is open. Clicking a row makes it _currentSelectItem, fills the
 * description and sets the quantity to 1, and a change of quantity recomputes the total. The goods
 * and buyback tabs share the buy button, the quantity controls and _MaxPurchase, so each sets them
 * up for itself before use. Purchases go to the server as bills.
 */
#include "game/trade/client/shop/ShopManager.h"

#include <algorithm>

#include "engine/base/NumberFormat.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/items/Consumable_ScriptableObject.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/client/SortingSystems.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/quests/client/QuestManager.h"
#include "game/trade/ShopDiscount.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(ShopManager);
REGISTER_COMPONENT(UI_Shop_PopUp);

using namespace TradeWindow;
using enum UIEnums::UniversalUI;

void ShopManager::LocalInitialized() {
    // Set before the bindings, as TabButton and the lines below read the widgets through it.
    UI = UI_Manager::Instance()->Shop_PopUp;
    for (const ShopState tab : {ShopState::Shop, ShopState::Sell, ShopState::Buyback})
        TabButton(tab)->Clicked.Add(this, [this, tab] { OnClickStateBTN(tab); });
    UI->shop_Close_BTN->Clicked.Add(this, &ShopManager::OnClickCloseShop);

    // The handlers keep the condition as a view, so it must point to text that outlives them, as
    // the literals below do.
    const auto bindFilter = [this](Ref<Button> button, MainType type, std::string_view condition) {
        button->Clicked.Add(this, [=, this] { OnClickSortingTypeBTN(button, type, condition); });
    };
    bindFilter(UI->Sorting_All, MainType::none, "");
    bindFilter(UI->Sorting_Weapon, MainType::Equipable, "WP");
    bindFilter(UI->Sorting_Equipments, MainType::Equipable, "EM");
    bindFilter(UI->Sorting_Consum, MainType::Consumable, "");
    bindFilter(UI->Sorting_Misc, MainType::Misc, "");

    BindQuantityControls();
    UI->sell_Sell_BTN->Clicked.Add(this, &ShopManager::OnClickedSell);
    UI->sell_CancelSell_BTN->Clicked.Add(this, &ShopManager::DeselectAllSellItems);
    UI->sell_SelectAll_BTN->Clicked.Add(this, &ShopManager::OnSelectAll);
}

// The window and its tabs

void ShopManager::EnterNpc(const std::string& npcId, std::vector<ItemModel> items) {
    _npcID = npcId;
    _itemsReferences = std::move(items);
    OpenShop();
}

// Relies on shopState being none, as closing leaves it; OnClickStateBTN would otherwise ignore a
// tab that is already open.
void ShopManager::OpenShop() {
    Open(*UI->Shop_UI, "Shop");
    OnClickStateBTN(ShopState::Shop);
    QuestManager::Instance()->DisplayPopupByID("PTS");
}

void ShopManager::OnClickCloseShop() {
    // Closing the tab also resets shopState, which lets the next opening enter the goods tab
    // again.
    CloseCurrentState();
    RPC().ServerResetBuybackItem();
    Close(*UI->Shop_UI);
}

Ref<Button> ShopManager::TabButton(ShopState state) const {
    if (state == ShopState::Shop)
        return UI->Shop_Stage_BTN;
    // Any state other than Shop and Sell gets the buyback button, none included, so
    // CloseCurrentState returns before asking for the button of none.
    return state == ShopState::Sell ? UI->Sell_Stage_BTN : UI->BuyBack_Stage_BTN;
}

void ShopManager::OnClickStateBTN(ShopState newState) {
    if (newState == shopState)
        return;
    // Must run before shopState changes, because it uses the old value to pick the button and the
    // panel to reset.
    CloseCurrentState();
    shopState = newState;
    SetPicture(*TabButton(shopState), _state_SelectFrame);
    if (shopState == ShopState::Shop)
        EnterShopState();
    else if (shopState == ShopState::Sell)
        EnterSellState();
    else
        EnterBuyBackState();
    PlayUISound(UI_Select);
}

void ShopManager::CloseCurrentState() {
    if (shopState == ShopState::none)
        return;
    // Done while the rows still exist: closing the buyback tab gives its rows back, and the
    // selection must not point to one of them.
    DeselectRow();
    SetPicture(*TabButton(shopState), _state_DefaultFrame);
    if (shopState == ShopState::Shop)
        CloseShopState();
    else if (shopState == ShopState::Sell)
        CloseSellState();
    else
        CloseBuyBackState();
    // Comes before shopState is cleared, since SetTotalPrice uses it to choose the label; leaving
    // the sell tab thus puts that tab's total back to 0.
    SetTotalPrice(0);
    shopState = ShopState::none;
}

// Goods

void ShopManager::EnterShopState() {
    // The rows outlive the tab and the window, so a second visit to the same shopkeeper reuses
    // them; only another id builds new ones.
    if (_npcID != _npcIDReference)
        BuildGoods();
    UI->Shop_SortingContents->SetActive(true);
    UI->shop_shopPanel->SetActive(true);
    OnClickSortingTypeBTN(UI->Sorting_All, MainType::none);
    // The buyback tab puts its own handler on this button. Without the clearing, that one would
    // remain, and coming back to this tab would add another purchase to the same click.
    UI->shop_Buy_BTN->Clicked.Clear();
    UI->shop_Buy_BTN->Clicked.Add(this, &ShopManager::OnClickedBuyItem);
}

void ShopManager::CloseShopState() {
    LightFilter(_currentSelectTypeBTN, nullptr);
    UI->Shop_SortingContents->SetActive(false);
    UI->shop_shopPanel->SetActive(false);
    // Clears the hint, which an empty filter may have left behind.
    ShowGoodsHint(true);
}

void ShopManager::ShowGoodsHint(bool anyShown) {
    SayWhatTheListOffers(*UI->shop_Well, anyShown ? "" : "Nothing of this kind is for sale here.");
}

void ShopManager::BuildGoods() {
    ReturnRows(*UI->shopContent);
    _ShopItemList.clear();
    // Remembers whose goods the rows show, for the check in EnterShopState.
    _npcIDReference = _npcID;

    // Sorts by score from high to low and keeps the given order among equals: scores of 5, 9 and 5
    // come out as 9, the first 5, the second 5.
    std::multimap<int, ItemModel, std::greater<>> byScore;
    for (const ItemModel& item : _itemsReferences)
        byScore.emplace(item->DefaultSortingScore(), item);
    for (const auto& [score, item] : byScore) {
        const ItemDisplayStruct row{item, TakeRow(UI->shopContent)};
        row.displayer->LongItem->SetUpShopComponents(*item, item->buyPrice);
        row.displayer->ItemButton->Clicked.Add(this, [this, row] { ActiveShopDescription(row); });
        _ShopItemList.push_back(row);
    }
}

void ShopManager::OnClickSortingTypeBTN(Ref<Button> button, MainType type, std::string_view condition) {
    // The filter may hide the selected row, so its description goes first.
    DeselectRow();
    LightFilter(_currentSelectTypeBTN, button);
    // Weapons and equipment share one main type and are told apart by the condition; without a
    // condition the type alone decides.
    if (condition.empty())
        SortingSystems::Instance()->SortingItemDataByType(_ShopItemList, static_cast<int>(type));
    else
        SortingSystems::Instance()->SortingItemEquipments(_ShopItemList, condition);
    // Asked after the sorting, which decides what rows are active; if none is left, the hint is
    // shown.
    ShowGoodsHint(
        std::ranges::any_of(_ShopItemList, [](const ItemDisplayStruct& row) { return row.displayer->IsActiveSelf(); }));
    ScrollToTop(*UI->shopContent);
    PlayUISound(UI_Select);
}

void ShopManager::ActiveShopDescription(const ItemDisplayStruct& row) {
    PlayUISound(UI_Select);
    HandleDefaultDescriptionSetUp(row);
    // Counted from the coins at the time of the click. The quantity has just been set to 1 and
    // does not depend on this limit.
    _MaxPurchase = CalculateMaxPurchase(row.itemData->buyPrice);
}

void ShopManager::OnClickedBuyItem() {
    // The button's handler remains after a row is deselected, so a click without a selection must
    // do nothing.
    if (!_currentSelectItem.IsValuate())
        return;
    if (PlayerCoin() < _totalPrice) {
        PopUP_Manager::Instance()->OpenWarning("Not enought cash.");
        return;
    }
    PlayUISound(UIEnums::Shop::UI_Buy_Button);
    const ItemStruct bill{_currentSelectItem.itemData->itemId, buyQty};
    RPC().SendBillToServer(bill);
    PopUP_Manager::Instance()->OpenReceivePanel(bill, true);
    // Takes the coins as not yet reduced by the bill just sent: with 100 coins and a price of 10,
    // buying 3 leaves 10 - 3 = 7. If the coins are already lower, the result may drop below zero,
    // and max stops it there.
    _MaxPurchase = std::max(0, CalculateMaxPurchase(_currentSelectItem.itemData->buyPrice) - buyQty);
    // Runs after the bill and the panel have used the quantity; the row stays selected for another
    // purchase.
    SetQty(1);
}

// Buying back

void ShopManager::EnterBuyBackState() {
    RPC().RequestBuybackItems();
    UI->back_buyBackPanel->SetActive(true);
}

void ShopManager::CloseBuyBackState() {
    UI->back_buyBackPanel->SetActive(false);
    ClearBuybackRows();
}

void ShopManager::ClearBuybackRows() {
    // The selected row may be among those given back.
    DeselectRow();
    ReturnRows(*UI->buybackContent);
    BuybackItemDisplayer.clear();
}

void ShopManager::GenBuybackItem(const List<ItemPtr>& records) {
    // The records are asked for on entering the tab and may arrive after the player has left it;
    // they are then dropped.
    if (shopState != ShopState::Buyback)
        return;
    ClearBuybackRows();
    for (const ItemPtr& record : records) {
        const ItemModel item = ModelOf(record->itemModelID);
        const Ref<LongItemUIDisplayer> row = TakeRow(UI->buybackContent);
        row->SetUpShopComponents(*item, item->sellPrice);
        row->SetPurchaseUpToText(record->itemQty);
        // Captures the id rather than the quantity, so that a click reads the amount left at that
        // time, which UpdateSoldItemCollection may have lowered.
        row->ItemButton->Clicked.Add(this, [this, guid = record->itemGUID] { ActiveBuybackDescription(guid); });
        BuybackItemDisplayer[record->itemGUID] = {{item, row}, record->itemQty};
    }
    ScrollToTop(*UI->buybackContent);
}

void ShopManager::ActiveBuybackDescription(const std::string& guid) {
    const auto& [row, qty] = BuybackItemDisplayer.at(guid);
    const int price = row.itemData->sellPrice;
    // Limited by both the stock and the coins: 5 left, and 60 coins at a price of 20, give 3.
    _MaxPurchase = std::min(qty, CalculateMaxPurchase(price));
    HandleDefaultDescriptionSetUp(row);
    // Replaces the handler of the goods tab or of the row chosen before, so that one click sends
    // one bill, for this id.
    UI->shop_Buy_BTN->Clicked.Clear();
    UI->shop_Buy_BTN->Clicked.Add(this, [this, guid] { OnclickedbuybackItem(guid); });
    PlayUISound(UI_Select);
}

void ShopManager::OnclickedbuybackItem(const std::string& guid) {
    if (!_currentSelectItem.IsValuate() || PlayerCoin() < _totalPrice)
        return;
    PlayUISound(UIEnums::Shop::UI_Buy_Button);
    RPC().SendBuybackitemBillToServer({guid, buyQty});
    PopUP_Manager::Instance()->OpenReceivePanel({_currentSelectItem.itemData->itemId, buyQty}, true);
    // Comes last, as the bill and the panel need the selection and the quantity. A second click
    // then sends nothing until a row is chosen again.
    DeselectRow();
}

void ShopManager::UpdateSoldItemCollection(const std::string& guid, int restQty) {
    BuybackRow* sale = BuybackItemDisplayer.Find(guid);
    // An id without a row is ignored; that includes any update after the tab was closed, which
    // empties the map.
    if (!sale)
        return;
    // The total and _MaxPurchase were worked out from the old amount, so the player has to select
    // the row again.
    if (_currentSelectItem.displayer == sale->row.displayer)
        DeselectRow();
    sale->qty = restQty;
    if (restQty > 0) {
        sale->row.displayer->LongItem->SetPurchaseUpToText(restQty);
    } else {
        // The row is given back before the erase, which destroys the entry that sale points to.
        ReturnRow(sale->row.displayer->GetObject());
        BuybackItemDisplayer.erase(guid);
    }
}

// The selected row

void ShopManager::DeselectRow() {
    if (_currentSelectItem.IsValuate())
        _currentSelectItem.displayer->LongItem->ToggleSelectLongItem(false);
    // Emptying the selection also keeps SetQty from computing a price until another row is chosen.
    _currentSelectItem = {};
    UI->shop_Description_Content->SetActive(false);
}

void ShopManager::HandleDefaultDescriptionSetUp(const ItemDisplayStruct& row) {
    // Empties _currentSelectItem, so the row passed in must not be a reference to that member.
    DeselectRow();
    _currentSelectItem = row;
    row.displayer->LongItem->ToggleSelectLongItem(true);
    // Needs the new selection in place, since the price is taken from it.
    SetQty(1);

    const ItemScriptable& item = *row.itemData;
    UI->shop_Des_name_txt->text = item.itemName;
    UI->shop_Des_Description_txt->text = item.description;
    UI->shop_Des_Rarity_txt->text = EnumName(item.rarity);
    UI->shop_Des_Rarity_txt->color = TavrinsDataBase::GetColorTextByRarity(item.rarity);
    UI->shop_Des_WeaponType_txt->text = item.GetEquipableType();
    UI->shop_Des_BG_Rarity->picture = TavrinsDataBase::Instance()->GetItemBGByRarity(item.rarity);
    UI->shop_Des_BG_Img->picture = TypeBackground(item);
    UI->shop_Des_itemImg_Img->picture = TavrinsDataBase::Instance()->GetItemImageByID(item.itemId);
    ShowStats(item);
    ShowEffects(item);
    UI->shop_Description_Content->SetActive(true);
}

TexturePtr ShopManager::TypeBackground(const ItemScriptable& item) const {
    const std::string type = item.GetEquipableType();
    if (type == "Sword")
        return _Des_BG_Sword_Icon;
    if (type == "Axe")
        return _Des_BG_Axe_Icon;
    return type == "Lance" ? _Des_BG_Lance_Icon : _Des_BG_Normal_Icon;
}

void ShopManager::ShowStats(const ItemScriptable& item) {
    const auto* equipment = item.Successes<Equipable_ScriptableObject>();
    UI->shop_Des_main_status_Content->SetActive(equipment);
    // The line divides stats from effects, so it appears only for equipment that has effects.
    UI->shop_description_line->SetActive(equipment && !equipment->Effects.empty());
    if (!equipment)
        return;

    std::vector<std::string> names, values;
    for (const ItemStatus& stat : equipment->Status) {
        names.push_back(PlayerStatusManager::GetStatReadableText(stat.statusKeys));
        values.push_back(FormatNumber(stat.value));
    }
    // Names and values are two labels with one entry per line, so both lists must keep the same
    // length and order for the pairs to line up.
    UI->shop_Des_main_status_name_Txt->text = Join(names, "\n");
    UI->shop_Des_main_status_value_Txt->text = Join(values, "\n");
}

void ShopManager::ShowEffects(const ItemScriptable& item) {
    // Stays empty for an item that is neither equipment nor consumable, and the effect block is
    // then hidden.
    std::vector<ItemEffect> effects;
    if (const auto* equipment = item.Successes<Equipable_ScriptableObject>())
        effects = equipment->Effects;
    if (const auto* consumable = item.Successes<Consumable_ScriptableObject>())
        effects = consumable->Effects;

    std::vector<std::string> names, values;
    for (const auto& [kind, stat] : effects) {
        names.push_back(PlayerStatusManager::GetEffectReadableText(kind) + " " +
                        PlayerStatusManager::GetStatReadableText(stat.statName));
        values.push_back(FormatNumber(stat.modValue));
    }
    UI->shop_Des_Special_Effect_Content->SetActive(!effects.empty());
    UI->shop_Des_Special_Effect_Name_Txt->text = Join(names, "\n");
    UI->shop_Des_Special_Effect_Value_Txt->text = Join(values, "\n");
}

// Quantity and price

void ShopManager::BindQuantityControls() {
    // The wanted quantity is a function, called at the click, so that it sees the current buyQty
    // and _MaxPurchase rather than those at binding.
    const auto bind = [this](Ref<Button> button, UIEnums::UniversalUI sound, std::function<int()> wanted) {
        button->Clicked.Add(this, [=, this] {
            SetQty(wanted());
            PlayUISound(sound);
        });
    };
    bind(UI->shop_Min_BTN, UI_Select, [] { return 1; });
    bind(UI->shop_Max_BTN, UI_Select, [this] { return _MaxPurchase; });
    bind(UI->shop_Increase_BTN, UI_Increase_Button, [this] { return buyQty < _MaxPurchase ? buyQty + 1 : buyQty; });
    // At a quantity of 1 this asks for 0, which SetQty raises to 1 again.
    bind(UI->shop_Decrease_BTN, UI_Decrease_Button, [this] { return buyQty - 1; });
    UI->shop_InputAmount->EditEnded.Add(this, &ShopManager::GeneralInputAmount);
}

void ShopManager::GeneralInputAmount(const std::string& text) {
    // A blank field counts as 1. Text that does not parse restores the last quantity, and a number
    // is capped: with a limit of 7, typing 50 gives 7.
    const std::optional<int> typed = IsBlank(text) ? 1 : ParseNumber<int>(Trim(text));
    SetQty(typed ? std::min(*typed, _MaxPurchase) : buyQty);
}

int ShopManager::CalculateMaxPurchase(int price) {
    // Rounds down, so 95 coins at a price of 20 give 4. A price of 0 gives 0 and avoids the
    // division.
    return price > 0 ? PlayerCoin() / price : 0;
}

void ShopManager::SetQty(int value) {
    // The lower bound is kept here for all callers: with a limit of 0 the quantity still reads 1,
    // and the check of the coins at the purchase decides. The upper limit is left to the callers.
    buyQty = std::max(value, 1);
    UI->shop_InputAmount->SetText(std::to_string(buyQty));
    // Goods cost their buy price; buying back costs the sell price. Without a selection the total
    // stays unchanged.
    if (const ItemModel item = _currentSelectItem.itemData)
        SetTotalPrice((shopState == ShopState::Shop ? item->buyPrice : item->sellPrice) * buyQty);
}

void ShopManager::SetTotalPrice(int price) {
    // Keeps the sum before the discount, which is the one the purchase handlers compare with the
    // coins.
    _totalPrice = price;
    if (shopState == ShopState::Sell) {
        UI->sell_TotalPrice_Txt->text = std::to_string(price);
        return;
    }
    const float rate = ShopDiscountRate(Character());
    // Only the goods tab gives a discount. If it comes to 15 on a price of 150, the label shows
    // 135 while _totalPrice remains 150; elsewhere it is 0 and the discount block is hidden.
    const int discount = shopState == ShopState::Shop ? ProficiencyShopItemDiscount(rate, price) : 0;
    UI->shop_buy_price_text->text = std::to_string(price - discount);
    UI->prof_contents->SetActive(discount > 0);
    UI->prof_text->text =
        fmt::format("Discount <color=#ACFFB4>{}</color> coin <color=#ACFFB4>({}%) </color> from proficiency", discount,
                    FormatNumber(rate));
}
