#pragma once

#include "game/core/Singleton.h"
#include "game/items/client/BaseItem.h"

class UI_Shop_PopUp;

namespace TavrinsShop {

enum class ShopState { none, Shop, Sell, Buyback };

/// One line of the sell list: a bag widget, its copy in the list, and the entry and quantity to sell.
struct SellItemData {
    Ref<BaseItem> originalItem;
    Ref<ItemUIDisplayer> cloneDisplayer;
    ItemStruct SellData;
    int price = 0;
};

}  // namespace TavrinsShop

/// The shop window: a town character's goods, selling from the bag, and buying back. It bounds the quantities and
/// sends the bills, and does not wait for the server's answer. The sell tab has a source file of its own.
class ShopManager : public Singleton<ShopManager> {
public:
    using ShopState = TavrinsShop::ShopState;

    /// The borders of every wide item row.
    TexturePtr _longitemBG_default, _longitemBG_selected;
    TexturePtr _state_SelectFrame, _state_DefaultFrame;
    TexturePtr _Des_BG_Sword_Icon, _Des_BG_Axe_Icon, _Des_BG_Lance_Icon, _Des_BG_Normal_Icon;
    FIELDS(_longitemBG_default, _longitemBG_selected, _state_SelectFrame, _state_DefaultFrame, _Des_BG_Sword_Icon,
           _Des_BG_Axe_Icon, _Des_BG_Lance_Icon, _Des_BG_Normal_Icon)

    Ref<UI_Shop_PopUp> UI;
    ShopState shopState = ShopState::none;

    void LocalInitialized();
    void EnterNpc(const std::string& npcId, std::vector<ItemModel> items);
    void OnClickCloseShop();

    /// A bag widget was tapped in the sell tab.
    void OnClickedItemToSell(BaseItem& item);
    /// The server has sent what can be bought back.
    void GenBuybackItem(const List<ItemPtr>& records);
    void UpdateSoldItemCollection(const std::string& guid, int restQty);

private:
    struct BuybackRow {
        ItemDisplayStruct row;
        int qty = 0;
    };

    void OpenShop();
    void OnClickStateBTN(ShopState newState);
    void CloseCurrentState();
    Ref<Button> TabButton(ShopState state) const;

    // Goods
    void EnterShopState();
    void CloseShopState();
    /// Shows the hint to choose from the goods, or with none in the list the line that says so.
    void ShowGoodsHint(bool anyShown);
    void BuildGoods();
    void OnClickSortingTypeBTN(Ref<Button> button, MainType type, std::string_view condition = {});
    void ActiveShopDescription(const ItemDisplayStruct& row);
    void OnClickedBuyItem();

    // The selected row and its quantity
    void HandleDefaultDescriptionSetUp(const ItemDisplayStruct& row);
    void ShowStats(const ItemScriptable& item);
    void ShowEffects(const ItemScriptable& item);
    TexturePtr TypeBackground(const ItemScriptable& item) const;
    void DeselectRow();
    void BindQuantityControls();
    void GeneralInputAmount(const std::string& text);
    void SetQty(int value);
    void SetTotalPrice(int price);
    static int CalculateMaxPurchase(int price);

    // Selling
    void EnterSellState();
    void CloseSellState();
    void EnableSellDescription(BaseItem& item);
    void ConfirmAddSellItem(BaseItem& item, int qty);
    void CancleAddSellItem(Ref<BaseItem> item);
    void OnSelectAll();
    void DeselectAllSellItems();
    void ClearSellList();
    void OnClickedSell();
    void SendSale();

    // Buying back
    void EnterBuyBackState();
    void CloseBuyBackState();
    void ClearBuybackRows();
    void ActiveBuybackDescription(const std::string& guid);
    void OnclickedbuybackItem(const std::string& guid);

    /// Whom the window serves, and whose goods the rows were built from.
    std::string _npcID, _npcIDReference;
    std::vector<ItemModel> _itemsReferences;
    std::vector<ItemDisplayStruct> _ShopItemList;
    Ref<Button> _currentSelectTypeBTN;

    ItemDisplayStruct _currentSelectItem;
    int buyQty = 1;
    int _MaxPurchase = 0;
    /// Of the selected row, before the discount; or of the sell list.
    int _totalPrice = 0;

    std::vector<TavrinsShop::SellItemData> _SelledItemCollection;
    /// By the GUID of the entry that was sold.
    OrderedMap<std::string, BuybackRow> BuybackItemDisplayer;
};
