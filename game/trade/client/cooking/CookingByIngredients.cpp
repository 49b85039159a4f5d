// Cooking_Manager: putting a batch together from loose ingredients.

#include "game/core/client/PopUP_Manager.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"

using namespace TradeWindow;

namespace {

// The selected flag is what OnClickIngredient reads to tell a tap that removes from one that
// describes, so it must change together with the batch.
void SetInBatch(BaseItem& item, bool added) {
    item.SetSelected(added);
    item.ItemDisplay->NormalItem->SelectIMG->SetActive(added);
}

void ShowInSlot(NormalItemUIDisplayer& slot, Ref<BaseItem> ingredient) {
    slot.SetUpEmptySlot();
    slot.SetDefaultFaded();
    slot.ItemQty->SetActive(true);
    // Each widget in the batch stands for one unit, however many the stack holds.
    slot.ItemQty->text = ingredient ? "1" : "";
    slot.ItemImage->SetActive(static_cast<bool>(ingredient));
    if (ingredient)
        slot.ChangItemImage(*ingredient->ItemData);
}

}  // namespace

// Returns a copy with the main ingredient first, so callers may change the batch while they hold
// it.
std::vector<Ref<BaseItem>> Cooking_Manager::Batch() const {
    std::vector<Ref<BaseItem>> batch = sideIngredients;
    if (mainIngredient)
        batch.insert(batch.begin(), mainIngredient);
    return batch;
}

void Cooking_Manager::OnClickIngredient(BaseItem& item) {
    if (item.IsSelected()) {
        RemoveIngredient(item);
    } else if (Batch().size() >= SlotCount) {
        PopUP_Manager::Instance()->OpenWarning("Slot is Full");
    } else {
        // A tap on a new ingredient only describes it; the add button puts it in through
        // AddIngredient.
        MoveHighlight(currentIngredients, &item);
        ActiveDescription(*item.ItemData);
    }
}

void Cooking_Manager::AddIngredient() {
    if (!currentIngredients)
        return;
    // The first ingredient added becomes the main one. After the main one is removed, the next one
    // added takes its place and the others stay where they are.
    if (mainIngredient)
        sideIngredients.push_back(currentIngredients);
    else
        mainIngredient = currentIngredients;
    // Must come before CloseDescription, which clears currentIngredients.
    SetInBatch(*currentIngredients, true);
    // What loose ingredients will turn into is not decided until they are cooked.
    UI->SuccessRate_Text->text = " Success Rate : ??? ";
    UI->ProfiLV_Require_Text->text = " Proficiency Lv Require : ??? ";
    CloseDescription();
    ShowBatch();
}

void Cooking_Manager::RemoveIngredient(BaseItem& item) {
    const Ref<BaseItem> removed = &item;
    if (mainIngredient == removed)
        mainIngredient = nullptr;
    std::erase(sideIngredients, removed);
    SetInBatch(item, false);
    ShowBatch();
}

void Cooking_Manager::ClearBatch() {
    // The marks come off while the batch still knows its widgets; the fields are cleared
    // afterwards.
    for (const Ref<BaseItem>& item : Batch())
        SetInBatch(*item, false);
    mainIngredient = nullptr;
    sideIngredients.clear();
    MoveHighlight(currentIngredients, nullptr);
    ShowBatch();
}

void Cooking_Manager::ShowBatch() const {
    ShowInSlot(*IngredientUIPool.front(), mainIngredient);
    // Side ingredients 0 to 9 go to slots 1 to 10, and slots past the end of the list are shown
    // empty.
    for (std::size_t side = 0; side + 1 < SlotCount; ++side)
        ShowInSlot(*IngredientUIPool[side + 1], side < sideIngredients.size() ? sideIngredients[side] : nullptr);
    // Without a main ingredient nothing can be cooked, even if side ingredients remain.
    ShowCookControls(static_cast<bool>(mainIngredient));
}

void Cooking_Manager::CookIngredients() {
    if (!mainIngredient)
        return;
    std::vector<std::string> ids;
    List<ItemStruct> used;
    for (const Ref<BaseItem>& item : Batch()) {
        // The ids include the main ingredient, since the cookbook compares their number with a
        // recipe's full list of materials.
        ids.push_back(item->ItemData->itemId);
        used.push_back({ids.back(), 1});
    }
    // The outcome is worked out from mainIngredient, so the batch may be cleared only after this.
    OnAddCookedFood(used, {cookbook.CalculateFoodRecive(*mainIngredient->ItemData, ids, currentMethod)});
    ClearBatch();
}
