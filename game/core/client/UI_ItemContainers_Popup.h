#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Singleton.h"
#include "game/items/ItemScriptable.h"

/// A stand-alone confirmation that lists item models, with a second panel for choosing a quantity of one.
class UI_ItemContainers_Popup : public Singleton<UI_ItemContainers_Popup> {
public:
    using Action = std::function<void()>;

    Ref<Object> Panel, itemcontainers, qtyPanel;
    Ref<Label> headerText, descriptionText, singleheaderText, singledescriptionText;
    /// The chosen quantity, which the confirm action reads.
    Ref<Label> itemQty;
    Ref<Image> itemimg;
    Ref<Button> confirmButton, cancleButton, addQty, removeQty, maxQty, minQty, confirmQtyButton, cancleQtyButton;

    FIELDS(Panel, itemcontainers, qtyPanel, headerText, descriptionText, singleheaderText, singledescriptionText,
           itemQty, itemimg, confirmButton, cancleButton, addQty, removeQty, maxQty, minQty, confirmQtyButton,
           cancleQtyButton)

    /// Without a confirm action there is only one button. The cancel action is never run.
    void OpenPanel(const std::string& header, const std::vector<ItemModel>& items, const std::string& description,
                   Action confirm = {}, Action cancel = {});
    void DefaultConfirmButton();
    void Reset();
    void ClosePanel();

    void OpenQtyPanel(const ItemScriptable& item, int largest, Action confirm, Action cancel = {});
    void CloseQtyPanel();

private:
    void SetButton(Action confirm);
    void ResetButtonListeners();
    void InitializedQtyPanelButton(int largest, Action confirm, Action cancel);
    void ResetButton();
};
