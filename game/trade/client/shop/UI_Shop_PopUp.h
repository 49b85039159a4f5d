/*
 * Holds references to the widgets of the shop window and has no behaviour of its own;
 * `ShopManager` reaches them through its `UI` member and does the work. The widgets fall into
 * groups for the goods, the sell tab and the buy-back tab, and one description area serves both
 * the goods and the buy-back list.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The widgets of the shop window.
class UI_Shop_PopUp : public Component {
public:
    Ref<Object> Shop_UI;
    Ref<Button> shop_Close_BTN, Shop_Stage_BTN, Sell_Stage_BTN, BuyBack_Stage_BTN;

    Ref<Object> shop_shopPanel, shopContent, Shop_SortingContents;
    /// Under the description: the line that asks for a choice of goods, or says that the list offers none.
    Ref<Object> shop_Well;
    Ref<Button> Sorting_All, Sorting_Weapon, Sorting_Equipments, Sorting_Consum, Sorting_Misc;

    // While the sell tab is open, `sell_bag_contents_position` shows widgets borrowed from the
    // bag, which go back when it closes. `sellcontent` takes the copies, one for each line of the
    // sell list, and is emptied along with it.
    Ref<Object> sell_sellPanel, sell_bag_contents_position, sellcontent;
    Ref<Label> sell_TotalPrice_Txt;
    Ref<Button> sell_SelectAll_BTN, sell_Sell_BTN, sell_CancelSell_BTN;

    Ref<Object> back_buyBackPanel, buybackContent;

    /// The selected row of the goods or of the buy-back list.
    Ref<Object> shop_Description_Content, shop_Des_main_status_Content, shop_Des_Special_Effect_Content,
        shop_description_line, prof_contents;
    Ref<Image> shop_Des_BG_Rarity, shop_Des_itemImg_Img, shop_Des_BG_Img;
    Ref<Label> shop_Des_Rarity_txt, shop_Des_name_txt, shop_Des_Description_txt, shop_Des_WeaponType_txt,
        shop_Des_main_status_name_Txt, shop_Des_main_status_value_Txt, shop_Des_Special_Effect_Name_Txt,
        shop_Des_Special_Effect_Value_Txt, prof_text, shop_buy_price_text;
    Ref<TextInput> shop_InputAmount;
    Ref<Button> shop_Increase_BTN, shop_Decrease_BTN, shop_Min_BTN, shop_Max_BTN, shop_Buy_BTN;

    // Names each widget declared above, so adding or renaming one means a change in both places.
    FIELDS(Shop_UI, shop_Close_BTN, Shop_Stage_BTN, Sell_Stage_BTN, BuyBack_Stage_BTN, shop_shopPanel, shopContent,
           Shop_SortingContents, shop_Well, Sorting_All, Sorting_Weapon, Sorting_Equipments, Sorting_Consum,
           Sorting_Misc, sell_sellPanel, sell_bag_contents_position, sellcontent, sell_TotalPrice_Txt,
           sell_SelectAll_BTN, sell_Sell_BTN, sell_CancelSell_BTN, back_buyBackPanel, buybackContent,
           shop_Description_Content, shop_Des_main_status_Content, shop_Des_Special_Effect_Content,
           shop_description_line, prof_contents, shop_Des_BG_Rarity, shop_Des_itemImg_Img, shop_Des_BG_Img,
           shop_Des_Rarity_txt, shop_Des_name_txt, shop_Des_Description_txt, shop_Des_WeaponType_txt,
           shop_Des_main_status_name_Txt, shop_Des_main_status_value_Txt, shop_Des_Special_Effect_Name_Txt,
           shop_Des_Special_Effect_Value_Txt, prof_text, shop_buy_price_text, shop_InputAmount, shop_Increase_BTN,
           shop_Decrease_BTN, shop_Min_BTN, shop_Max_BTN, shop_Buy_BTN)
};
