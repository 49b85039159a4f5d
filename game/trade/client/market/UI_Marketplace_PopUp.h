/*
 * Holds the references to the marketplace window's widgets. It has no logic: MarketplaceManager
 * binds the buttons and switches the tabs, while the tab states fill the containers and the detail
 * panel that the tabs share.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The widgets of the marketplace window.
class UI_Marketplace_PopUp : public Component {
public:
    Ref<Object> marketplace_UI, purchase_state_UI, sell_state_UI, history_state_UI;
    // The first two containers belong to the purchase tab, the last two to the sell tab.
    Ref<Object> marketplace_Allitem_containers, marketplace_Specificitem_containers, marketplace_bagitem_containers,
        marketplace_sellitem_containers;
    Ref<Button> close_button, purchase_state, sell_state, history_state;

    // The manager switches the two description blocks with the tab; the status and element blocks
    // depend on the listing shown.
    Ref<Object> itemDetail_panel, description_purchase_contents, description_sell_contents, itemDetail_status_content,
        itemDetail_element_content;
    Ref<Image> itemDetail_image;
    Ref<Label> itemDetail_name_text, itemDetail_description_text, itemDetail_status_text, itemDetail_element_text,
        itemDetail_avgprice_text, itemDetail_hiprice_text, itemDetail_lowprice_text;
    // Both fields hold plain text, which the sell tab parses when process_button is clicked.
    Ref<TextInput> itemDetail_qty_inputfield, itemDetail_price_inputfield;
    Ref<Button> process_button;

    FIELDS(marketplace_UI, purchase_state_UI, sell_state_UI, history_state_UI, marketplace_Allitem_containers,
           marketplace_Specificitem_containers, marketplace_bagitem_containers, marketplace_sellitem_containers,
           close_button, purchase_state, sell_state, history_state, itemDetail_panel, description_purchase_contents,
           description_sell_contents, itemDetail_status_content, itemDetail_element_content, itemDetail_image,
           itemDetail_name_text, itemDetail_description_text, itemDetail_status_text, itemDetail_element_text,
           itemDetail_avgprice_text, itemDetail_hiprice_text, itemDetail_lowprice_text, itemDetail_qty_inputfield,
           itemDetail_price_inputfield, process_button)
};
