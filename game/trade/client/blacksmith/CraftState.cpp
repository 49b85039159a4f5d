/*
 * Lists the recipes, shows the bill of the one chosen and plays the reveal of what was made. A
 * click on a row describes the item, and the action there turns it into the bill, whose quantity
 * is held to what the materials allow. Processing sends the bill to the server and remembers the
 * order; completion recounts the materials and starts the crafting effect, which ends by itself or
 * by a tap and then opens the received panel. Two routines time this, and leaving the tab stops
 * both.
 */
#include "game/trade/client/blacksmith/CraftState.h"

#include <algorithm>
#include <limits>

#include "engine/base/NumberFormat.h"
#include "engine/widgets/Canvas.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/player/CharacterData.h"
#include "game/progression/GeneralProficiency.h"
#include "game/trade/SmithyRules.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"

using namespace TradeWindow;
using enum UIEnums::UniversalUI;

namespace {

// How long the effect runs before the result shows, unless the player skips it.
constexpr float RevealSeconds = 3.5f;

// A character without the crafting proficiency gets 0. The rate is shown as a percentage without
// scaling.
float ExtraItemChance() {
    const auto crafting =
        std::dynamic_pointer_cast<CraftProficiency>(Character()._characterProficiencies.Get(Proficiency::Crafting));
    return crafting ? crafting->_perfectCraftRate : 0;
}

}  // namespace

void CraftState::EnterState() {
    UI().Craft_TypeBTN_Content->SetActive(true);
    UI().Craft_contents->SetActive(true);
    GenerateCraftitem(Manager()._refCraftItemCollection);
    SortingAll();
}

void CraftState::ExitState() {
    // The window takes its crafting effect and what that revealed with it as it closes; what was made is in the bag.
    PopUP_Manager& popUps = *PopUP_Manager::Instance();
    // A running reveal means that the effect still plays and no result is open yet. Otherwise a
    // received panel is confirmed only if the X is raised, which tells this tab's result from one
    // opened elsewhere.
    if (reveal.IsRunning()) {
        reveal.Stop();
        popUps.EndCraftPanel();
    } else if (CloseRaised() && popUps.ShowsReceived()) {
        popUps.OnClickConfirmRecive();
    }
    // The X is lowered directly below, so the wait for a confirmation has nothing left to do.
    lowering.Stop();
    RaiseClose(false);
    recipe = nullptr;
    ChangeBGToDeselectedItem();
    CloseDescription();
    HideItemDetailPanel();
    UI().Craft_TypeBTN_Content->SetActive(false);
    UI().Craft_contents->SetActive(false);
}

// The list

void CraftState::GenerateCraftitem(const std::vector<ItemModel>& itemCollection) {
    if (!_currentCraftableItemOnStore.empty())
        return;
    for (const ItemModel& item : itemCollection) {
        const ItemDisplayStruct row{item, TakeRow(UI().CraftItem_containers)};
        row.displayer->LongItem->SetUpCraftedDisplay(*item);
        // The handler holds its own copy of the row, as the vector may move its elements while it
        // grows.
        row.displayer->ItemButton->Clicked.Add(this, [this, row] { DisplayCraftItemDetail(row); });
        _currentCraftableItemOnStore.push_back(row);
    }
}

void CraftState::SortingItem(Ref<Button> button, bool (*shown)(const ItemScriptable&)) {
    for (const ItemDisplayStruct& row : _currentCraftableItemOnStore)
        row.displayer->SetActive(shown(*row.itemData));
    // What is shown of a recipe goes with its row: a panel of a recipe that the list no longer holds misleads.
    if (_currenSelectedItem.IsValuate() && !shown(*_currenSelectedItem.itemData)) {
        ChangeBGToDeselectedItem();
        CloseDescription();
    }
    // The recipe is tested apart from the selected row, since the two can be different items.
    if (recipe && !shown(*recipe)) {
        recipe = nullptr;
        HideItemDetailPanel();
    }
    ScrollToTop(*UI().CraftItem_containers);
    LightFilter(_currentSortingBtn, button);
}

void CraftState::SortingAll() {
    SortingItem(UI().All_BTN, [](const ItemScriptable& item) {
        return item.mainType == MainType::Equipable || item.mainType == MainType::Consumable;
    });
}

void CraftState::SortingWeapon() {
    SortingItem(UI().Weapon_BTN, [](const ItemScriptable& item) { return item.IsWeapon(); });
}

void CraftState::SortingEquipments() {
    SortingItem(UI().Equipment_BTN, [](const ItemScriptable& item) { return !item.IsWeapon(); });
}

void CraftState::SortingConsumable() {
    SortingItem(UI().Consumable_BTN, [](const ItemScriptable& item) { return item.mainType == MainType::Consumable; });
}

void CraftState::DisplayCraftItemDetail(const ItemDisplayStruct& row) {
    ChangeBGToSelectedItem(row);
    // `CloseDescription` removes the close handler before it closes the panel, so the row stays
    // selected while its bill shows. Only the panel's own close button deselects it.
    const auto showBill = [this, item = row.itemData] {
        CloseDescription();
        DisplayCraftItemOnDescription(item);
    };
    OpenDescription(*row.itemData, "Craft", showBill, [this] { ChangeBGToDeselectedItem(); });
}

void CraftState::ChangeBGToSelectedItem(const ItemDisplayStruct& row) {
    ChangeBGToDeselectedItem();
    _currenSelectedItem = {row.itemData, row.displayer, true};
    row.displayer->LongItem->ToggleSelectLongItem(true);
}

void CraftState::ChangeBGToDeselectedItem() {
    if (_currenSelectedItem.IsValuate())
        _currenSelectedItem.displayer->LongItem->ToggleSelectLongItem(false);
    _currenSelectedItem = {};
}

// The bill

void CraftState::DisplayCraftItemOnDescription(ItemModel item) {
    // The recipe comes first because the fee is worked out from it, and the materials come before
    // `ChooseQty`, which reads its limit from them. The item must have craft data, as the result
    // is used unchecked.
    recipe = std::move(item);
    GenerateRequireMaterials(Smithy::CraftDataOf(recipe.get())->requireMaterials);
    DisplayItemDetailPanel(*recipe, "Craft", "Craft Materials");
    UI().AmountContents->SetActive(true);
    UI().prof_contents->SetActive(true);
    UI().prof_text->text =
        fmt::format("Chance of getting extra item <color=#ACFFB4>{}%</color>", FormatNumber(ExtraItemChance()));
    ChooseQty(1);
    PlayUISound(UI_Select);
}

// Asks by rarity and quantity instead of comparing with `cost`, which is capped: a fee of
// 3,000,000,000 is kept there as 2,147,483,647.
bool CraftState::CanPay() const {
    return Smithy::CanPayCraftFee(PlayerCoin(), recipe->rarity, qty);
}

void CraftState::OnUpdateProcessQty() {
    const std::int64_t fee = Smithy::CraftFee(recipe->rarity, qty);
    SetProgressionCost(static_cast<int>(std::min<std::int64_t>(fee, std::numeric_limits<int>::max())));
    UI().ItemDetail_Qty_Text->SetText(std::to_string(qty));
    UpdateMaterialCollection();
}

// The scarcest material decides: 10 held at 3 a unit allow 3, 5 held at 1 a unit allow 5, so the
// result is 3. It is 0 when a material is short for even one unit, and 1 when the bill has no
// materials.
int CraftState::MaxCraftQty() const {
    std::optional<int> most;
    for (const MaterialData& material : _currentMaterialRequire) {
        const int units = material.CurrentQty() / material.requirQty;
        most = std::min(most.value_or(units), units);
    }
    return most.value_or(1);
}

void CraftState::ChooseQty(int value) {
    if (!recipe)
        return;
    // Asking for 5 where 3 are possible gives 3. A limit of 0 is lifted to 1 by `SetProcessQty`,
    // so the bill shows one unit with the button dark.
    SetProcessQty(std::min(value, MaxCraftQty()));
    UpdateProgressButton();
}

void CraftState::OnClickedMax() {
    BlacksmithState::OnClickedMax();
    ChooseQty(MaxCraftQty());
}

void CraftState::OnClickedMin() {
    BlacksmithState::OnClickedMin();
    ChooseQty(1);
}

void CraftState::OnClickedAdd() {
    BlacksmithState::OnClickedAdd();
    ChooseQty(qty + 1);
}

void CraftState::OnClickedRemove() {
    BlacksmithState::OnClickedRemove();
    ChooseQty(qty - 1);
}

// Crafting

// While the crafting effect and then what it made show, the pop-ups' backdrop lies over the window, to take a tap
// that skips or confirms them; the window's X stands over that backdrop meanwhile, so that it closes the window at the
// first tap, and goes back among the window's own widgets once what was made is confirmed, under any pop-up after.
void CraftState::RaiseClose(bool over) {
    Object& close = UI().CloseButton->GetObject();
    const Ref<Canvas> own = close.GetOrAddComponent<Canvas>();
    // The bracket takes the button's own order out of its total, so raising it twice gives the
    // same result. With the pop-ups at 50 and the window at 10, the order becomes 41, and again 41
    // when the total is already 51.
    own->order = over ? PopUP_Manager::Instance()->Order() + 1 - (OrderOf(close) - own->order) : 0;
}

bool CraftState::CloseRaised() {
    const Ref<Canvas> own = UI().CloseButton->GetObject().GetComponent<Canvas>();
    return own && own->order != 0;
}

void CraftState::OnProcess() {
    if (!recipe)
        return;
    // Dark at once, so that a second press does not send the bill again; the next
    // `UpdateProgressButton` decides anew.
    UI().ItemDetail_process_BTN->interactable = false;
    PlayUISound(UI_Select);

    auto materials = List<ItemStruct>::Empty();
    for (const MaterialData& material : _currentMaterialRequire)
        std::ranges::copy(material.Itemstruct(qty), std::back_inserter(materials));
    // Kept apart from `recipe` and `qty`, which the player can change before the answer comes.
    ordered = {recipe->itemId, qty};
    RPC().SendCraftBillToServer(materials, ordered, false);
}

void CraftState::OnProcessComplete() {
    if (ordered.qty < 1)
        return;
    // Shows the bill afresh, which drops the chosen pieces, counts the bag again and puts the
    // quantity back to 1. The reveal still has the count in `ordered`.
    if (recipe)
        DisplayCraftItemOnDescription(recipe);
    reveal.Stop();
    reveal = StartCraftingParticle();
}

Routine CraftState::StartCraftingParticle() {
    // An older wait would find no received panel during the effect and lower the X too early.
    lowering.Stop();
    PopUP_Manager::Instance()->SetCraftPanel([tab = Ref<CraftState>(this)] { tab->OnClickSkipCraftAnimation(); });
    RaiseClose(true);
    co_await Delay(RevealSeconds);
    Reveal();
}

void CraftState::OnClickSkipCraftAnimation() {
    if (!reveal.IsRunning())
        return;
    // Stopped first, or the delay would run out later and open the result a second time.
    reveal.Stop();
    Reveal();
}

void CraftState::Reveal() {
    PopUP_Manager::Instance()->OpenReceivePanel(ordered, true);
    PlayUISound(UIEnums::Blacksmith::UI_Enchanting_End);
    // The wait starts after the panel is opened, since it ends as soon as no received panel shows.
    lowering = LowerCloseOnceConfirmed();
}

Routine CraftState::LowerCloseOnceConfirmed() {
    co_await Until([] { return !PopUP_Manager::Instance()->ShowsReceived(); });
    RaiseClose(false);
}
