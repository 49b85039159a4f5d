#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The widgets of the blacksmith window.
class UI_BlackSmith_PopUp : public Component {
public:
    /// Both are the window.
    Ref<Object> BlackSmithContents, BlackSmithPanel;
    Ref<Object> StateContents;
    Ref<Button> CloseButton, CraftState, RepairState, RefinementState;

    Ref<Object> Craft_contents, Craft_TypeBTN_Content, CraftItem_containers;
    Ref<Button> All_BTN, Weapon_BTN, Equipment_BTN, Consumable_BTN;

    /// The bill. The first two are one object.
    Ref<Object> ItemDetail, ItemDetailContents;
    /// Under the bill: the line that asks for a choice, or says that the list offers nothing.
    Ref<Object> ItemDetail_Well;
    Ref<Object> BlackSmith_Description_PriceBox, AmountContents, DurabilityContents, prof_contents;
    Ref<Image> ItemDetail_Img, ItemDetail_ImgBG, Durability_Value;
    Ref<Label> ItemDetial_nameText, ItemDetial_levelText, itemDetail_price_Text, ItemDetail_process_BTNTxt, prof_text,
        material_Headers_Text;
    Ref<TextInput> ItemDetail_Qty_Text;
    Ref<Button> Max_Button, Min_Button, Incerase_Button, Decerase_Button, ItemDetail_process_BTN;
    Ref<Object> material_containers, uniqueItem_contents, uniqueItem_containers;

    /// Where the bag's grid and its description panel are put.
    Ref<Object> InventoryPosition, DescriptionPos;

    FIELDS(BlackSmithContents, BlackSmithPanel, StateContents, CloseButton, CraftState, RepairState, RefinementState,
           Craft_contents, Craft_TypeBTN_Content, CraftItem_containers, All_BTN, Weapon_BTN, Equipment_BTN,
           Consumable_BTN, ItemDetail, ItemDetailContents, ItemDetail_Well, BlackSmith_Description_PriceBox,
           AmountContents, DurabilityContents, prof_contents, ItemDetail_Img, ItemDetail_ImgBG, Durability_Value,
           ItemDetial_nameText, ItemDetial_levelText, itemDetail_price_Text, ItemDetail_process_BTNTxt, prof_text,
           material_Headers_Text, ItemDetail_Qty_Text, Max_Button, Min_Button, Incerase_Button, Decerase_Button,
           ItemDetail_process_BTN, material_containers, uniqueItem_contents, uniqueItem_containers, InventoryPosition,
           DescriptionPos)
};
