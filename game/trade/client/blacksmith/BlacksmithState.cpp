/*
 * Holds the bill that the blacksmith's tabs work on: its materials, quantity, cost and process
 * button. A tab generates the materials, then sets a quantity, which lets it work out the cost
 * through `OnUpdateProcessQty`, and then updates the button. Stackable materials are counted from
 * the bag, while unique ones are counted by the pieces the player has picked in a side panel. The
 * description panel belongs to the bag and is only borrowed, so the handler on its close button is
 * taken off again.
 */
#include "game/trade/client/blacksmith/BlacksmithState.h"

#include "game/items/client/InventoryManager.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"

using namespace TradeWindow;
using enum UIEnums::UniversalUI;

// A unique material starts at 0 however many pieces the bag holds, so its bill cannot be processed
// until the player has picked enough.
int MaterialData::CurrentQty() const {
    return itemData->isMultipleItem ? UsableQty(itemData->itemId) : static_cast<int>(chosen.size());
}

std::vector<ItemStruct> MaterialData::Itemstruct(int qtyToCraft) const {
    const int needed = requirQty * qtyToCraft;
    // A stack pays in a single line: 3 for each unit and 4 units give one line of 12.
    if (itemData->isMultipleItem)
        return {{InventoryManager::Instance()->GetMultipleItemGUID(itemData->itemId), needed}};
    std::vector<ItemStruct> lines;
    // Pieces picked beyond the need stay out of the bill: with 2 needed and 3 chosen, the first
    // two go in. With too few chosen, the bound keeps the index inside the list.
    for (int i = 0; i < std::min(needed, CurrentQty()); ++i)
        lines.push_back({chosen[i], 1});
    return lines;
}

UI_BlackSmith_PopUp& BlacksmithState::UI() {
    return *Manager().UI;
}

BlackSmith_Manager& BlacksmithState::Manager() {
    return *BlackSmith_Manager::Instance();
}

// Quantity and cost

void BlacksmithState::OnClickedMax() {
    PlayUISound(UI_Select);
}

void BlacksmithState::OnClickedMin() {
    PlayUISound(UI_Select);
}

void BlacksmithState::OnClickedAdd() {
    PlayUISound(UI_Increase_Button);
}

void BlacksmithState::OnClickedRemove() {
    PlayUISound(UI_Decrease_Button);
}

void BlacksmithState::OnEndEditQuantities() const {
    UI().ItemDetail_Qty_Text->SetText(std::to_string(qty));
}

void BlacksmithState::SetProgressionCost(int value) {
    cost = value;
    UI().itemDetail_price_Text->text = std::to_string(cost);
    // This clears the red of a fee that was too high, so `UpdateProgressButton` has to run after
    // the cost is set, not before.
    UI().itemDetail_price_Text->color.reset();
}

void BlacksmithState::SetProcessQty(int value) {
    // A quantity below 1 becomes 1, and the tab's hook runs even when the number stays the same.
    qty = std::max(value, 1);
    OnUpdateProcessQty();
}

bool BlacksmithState::CanPay() const {
    return PlayerCoin() >= cost;
}

// A bill without materials passes the check on them, which leaves the decision to the coins alone.
void BlacksmithState::UpdateProgressButton() const {
    const auto isHeld = [this](const MaterialData& material) {
        return material.CurrentQty() >= material.requirQty * qty;
    };
    const bool canPay = CanPay();
    UI().ItemDetail_process_BTN->interactable = canPay && std::ranges::all_of(_currentMaterialRequire, isHeld);
    // The fee that the coins fall short of reads red, as a material that is short does, so that a dark button has
    // its reason beside it.
    UI().itemDetail_price_Text->color = canPay ? std::optional<Color>() : Color::Red;
}

// The bill's panel

void BlacksmithState::DisplayItemDetailPanel(const ItemScriptable& item, const std::string& processButtonName,
                                             const std::string& materialheader) {
    UI_BlackSmith_PopUp& view = UI();
    view.ItemDetail_Img->picture = TavrinsDataBase::Instance()->GetItemImageByID(item.itemId);
    view.ItemDetail_ImgBG->picture = TavrinsDataBase::Instance()->GetItemBGByRarity(item.rarity);
    view.ItemDetial_nameText->text = item.itemName;
    view.ItemDetail_process_BTNTxt->text = processButtonName;
    view.material_Headers_Text->text = materialheader;
    // The parts that only some tabs use are hidden here, so a tab turns its own on after this
    // call.
    view.ItemDetial_levelText->SetActive(false);
    view.AmountContents->SetActive(false);
    view.DurabilityContents->SetActive(false);
    view.prof_contents->SetActive(false);
    view.ItemDetail->SetActive(true);
}

void BlacksmithState::HideItemDetailPanel() {
    ResetMaterialDisplay();
    SetProgressionCost(0);
    // Set directly, not through `SetProcessQty`, whose hook would work out a fee for a recipe that
    // the craft tab has already cleared.
    qty = 1;
    UI().ItemDetail->SetActive(false);
}

// Materials

void BlacksmithState::GenerateRequireMaterials(const std::vector<ItemStruct>& requireMaterial) {
    ResetMaterialDisplay();
    // Leaving out counts of 0 also keeps `CraftState::MaxCraftQty` from dividing by zero.
    for (const ItemStruct& material : requireMaterial)
        if (material.qty > 0)
            GenerateMaterailData(material);
}

void BlacksmithState::GenerateMaterailData(const ItemStruct& item) {
    const MaterialData material{ModelOf(item.itemId), TakeTile(UI().material_containers), item.qty, {}};
    material.displayer->SetUpMaterial(*material.itemData, material.CurrentQty(), material.requirQty);
    // The handler keeps the material's index, which is the list's size before the push below. A
    // reference into the vector could dangle once it grows.
    if (!material.itemData->isMultipleItem)
        material.displayer->ItemButton->Clicked.Add(
            this, [this, index = _currentMaterialRequire.size()] { OpenSpecialItemPanel(index); });
    _currentMaterialRequire.push_back(material);
}

void BlacksmithState::ResetMaterialDisplay() {
    // The tiles of the choice panel refer to materials by index, so they go before the list is
    // emptied.
    CloseSpecialItemPanel();
    ReturnTiles(*UI().material_containers);
    _currentMaterialRequire.clear();
}

void BlacksmithState::UpdateMaterialCollection() const {
    for (const MaterialData& material : _currentMaterialRequire) {
        const int needed = material.requirQty * qty;
        material.displayer->SetRequiretext(material.CurrentQty(), needed);
        // With 3 for each unit, a quantity of 3 and 10 held, this reads "10 / 9".
        material.displayer->RequireText->text = fmt::format("{} / {}", material.CurrentQty(), needed);
    }
}

// Choosing the pieces that pay for a unique material

void BlacksmithState::OpenSpecialItemPanel(std::size_t material) {
    CloseSpecialItemPanel();
    const MaterialData& wanted = _currentMaterialRequire.at(material);
    for (const auto& [guid, piece] : InventoryManager::Instance()->ItemInBag) {
        // Locked and equipped pieces are not offered, so they cannot be given up by mistake.
        if (piece->ItemData != wanted.itemData || piece->IsLocked() || piece->IsEquipped())
            continue;
        const Ref<NormalItemUIDisplayer> tile = TakeTile(UI().uniqueItem_containers);
        tile->CloneDisplayItem(*piece->ItemDisplay);
        // The choice outlives the panel, so pieces picked earlier are marked again when it
        // reopens.
        tile->SelectIMG->SetActive(std::ranges::count(wanted.chosen, guid) > 0);
        tile->ItemButton->Clicked.Add(this, [=, this] { RegisteredUniqueMaterial(material, guid, *tile); });
    }
    UI().uniqueItem_contents->SetActive(true);
}

void BlacksmithState::RegisteredUniqueMaterial(std::size_t material, const std::string& guid, ItemUIDisplayer& tile) {
    std::vector<std::string>& chosen = _currentMaterialRequire.at(material).chosen;
    // A click toggles the piece: if its id was in the list it is taken out, or else it is added.
    if (std::erase(chosen, guid) > 0) {
        tile.StopSelectedItem();
    } else {
        chosen.push_back(guid);
        tile.SelectedItem();
    }
    // The quantity stays as it is, so taking a piece back can leave the material short and darken
    // the button.
    UpdateMaterialCollection();
    UpdateProgressButton();
}

void BlacksmithState::CloseSpecialItemPanel() {
    ReturnTiles(*UI().uniqueItem_containers);
    UI().uniqueItem_contents->SetActive(false);
}

// The bag's description panel

void BlacksmithState::OpenDescription(const ItemScriptable& item, const std::string& action,
                                      std::function<void()> onAction, std::function<void()> onClose) {
    // Closing first takes off the previous close handler, so that the earlier row's `onClose` does
    // not run for this one.
    CloseDescription();
    InventoryManager& bag = *InventoryManager::Instance();
    bag.OpenDescriptionPanel();
    bag.DisplayModelDetail(item);
    bag.UI->equipButtonText->text = action;
    bag.UI->equipButton->SetActive(true);
    bag.UI->equipButton->interactable = true;
    bag.UI->equipButton->Clicked.Add(this, std::move(onAction));
    bag.UI->close_Description_BTN->SetActive(true);
    bag.UI->close_Description_BTN->Clicked.Add(this, std::move(onClose));
}

void BlacksmithState::CloseDescription() {
    InventoryManager& bag = *InventoryManager::Instance();
    bag.UI->close_Description_BTN->Clicked.RemoveAll(this);
    bag.CloseDescriptionPanel();
}
