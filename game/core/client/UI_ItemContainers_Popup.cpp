/*
 * Shows two panels: a confirmation with a list of item tiles, and a chooser for the quantity of
 * one item. Each opening clears the handlers of its own panel's buttons and attaches new ones, and
 * closing clears them again, so an action belongs to a single showing. The quantity is held only
 * as the text of a label, which the step buttons parse and rewrite. Closing the chooser sets that
 * text back to 1, so a confirm action has to read it before then.
 */
#include "game/core/client/UI_ItemContainers_Popup.h"

#include <algorithm>

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(UI_ItemContainers_Popup);

void UI_ItemContainers_Popup::OpenPanel(const std::string& header, const std::vector<ItemModel>& items,
                                        const std::string& description, Action confirm, Action) {
    // Tiles from an earlier list go back to the pool first, or the new ones would be added beside
    // them.
    Reset();
    headerText->text = header;
    descriptionText->text = description;
    for (const ItemModel& item : items)
        UI_Manager::Instance()->CreateNormalItemDisplay(*item)->SetParent(itemcontainers, KeepPose::Local);
    SetButton(std::move(confirm));
    Panel->SetActive(true);
}

void UI_ItemContainers_Popup::SetButton(Action confirm) {
    ResetButtonListeners();
    cancleButton->SetActive(bool(confirm));
    cancleButton->Clicked.Add(this, &UI_ItemContainers_Popup::DefaultConfirmButton);
    // The given action is attached ahead of the default handler, which empties the texts and the
    // tiles.
    if (confirm)
        confirmButton->Clicked.Add(this, std::move(confirm));
    confirmButton->Clicked.Add(this, &UI_ItemContainers_Popup::DefaultConfirmButton);
}

void UI_ItemContainers_Popup::DefaultConfirmButton() {
    Reset();
    ClosePanel();
}

void UI_ItemContainers_Popup::Reset() {
    headerText->text.clear();
    descriptionText->text.clear();
    for (const Ref<Object>& tile : itemcontainers->Children())
        ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalItems, tile);
}

void UI_ItemContainers_Popup::ClosePanel() {
    Panel->SetActive(false);
    ResetButtonListeners();
}

void UI_ItemContainers_Popup::ResetButtonListeners() {
    confirmButton->Clicked.Clear();
    cancleButton->Clicked.Clear();
}

void UI_ItemContainers_Popup::OpenQtyPanel(const ItemScriptable& item, int largest, Action confirm, Action cancel) {
    itemimg->picture = TavrinsDataBase::Instance()->GetItemImageByID(item.itemId);
    itemQty->text = "1";
    singleheaderText->text = item.itemName;
    InitializedQtyPanelButton(largest, std::move(confirm), std::move(cancel));
    qtyPanel->SetActive(true);
}

void UI_ItemContainers_Popup::InitializedQtyPanelButton(int largest, Action confirm, Action cancel) {
    ResetButton();
    const auto stepBy = [this, largest](std::int64_t step) {
        return [this, largest, step] {
            // Text that is not a number counts as 1. The sum is made in 64 bits, so adding a large
            // step to a large quantity does not overflow before the clamp.
            const std::int64_t wanted = ParseNumber<int>(itemQty->text).value_or(1) + step;
            // With a largest quantity of 20 and 5 chosen, the maximum button gets 25 and shows 20,
            // and the minimum button gets -15 and shows 1. The inner max keeps the range valid
            // when largest is 0.
            itemQty->text = std::to_string(std::clamp<std::int64_t>(wanted, 1, std::max(1, largest)));
        };
    };
    addQty->Clicked.Add(this, stepBy(1));
    removeQty->Clicked.Add(this, stepBy(-1));
    maxQty->Clicked.Add(this, stepBy(largest));
    minQty->Clicked.Add(this, stepBy(-largest));

    // Attached before CloseQtyPanel, which would replace the chosen quantity with 1.
    if (confirm)
        confirmQtyButton->Clicked.Add(this, std::move(confirm));
    confirmQtyButton->Clicked.Add(this, &UI_ItemContainers_Popup::CloseQtyPanel);
    cancleQtyButton->Clicked.Add(this, [this, cancel = std::move(cancel)] {
        CloseQtyPanel();
        if (cancel)
            cancel();
    });
}

void UI_ItemContainers_Popup::CloseQtyPanel() {
    singleheaderText->text.clear();
    itemQty->text = "1";
    qtyPanel->SetActive(false);
    ResetButton();
}

void UI_ItemContainers_Popup::ResetButton() {
    for (const Ref<Button>& button : {addQty, removeQty, maxQty, minQty, confirmQtyButton, cancleQtyButton})
        button->Clicked.Clear();
}
