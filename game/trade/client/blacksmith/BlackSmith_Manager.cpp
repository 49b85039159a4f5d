/*
 * Runs the blacksmith window as a state machine with one object for each tab. The controls are
 * wired once, and each click goes to whichever tab is current at that moment. A change of tab
 * leaves the old one, makes the new one current, marks its button and then enters it. Closing
 * leaves the plain state current, whose tab operations do nothing. `LocalInitialized` must run
 * before the window is opened, since it finds the view and creates the tabs.
 */
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"

#include "engine/content/Registry.h"
#include "game/items/client/InventoryManager.h"
#include "game/quests/client/QuestManager.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/blacksmith/CraftState.h"
#include "game/trade/client/blacksmith/RefinementState.h"
#include "game/trade/client/blacksmith/RepairState.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(BlackSmith_Manager);
REGISTER_COMPONENT(UI_BlackSmith_PopUp);

namespace {

std::map<BlackSmithState, Ref<Button>> TabButtons(const UI_BlackSmith_PopUp& view) {
    return {{BlackSmithState::Craft, view.CraftState},
            {BlackSmithState::Repair, view.RepairState},
            {BlackSmithState::Refinement, view.RefinementState}};
}

}  // namespace

void BlackSmith_Manager::LocalInitialized() {
    UI = UI_Manager::Instance()->BlackSmith_PopUp;
    CreateState();
    InitializedBlacksmithManager();
}

// `StateOf` looks tabs up with `at`, which throws for a key that is not entered here, as
// `Selfcraft` is not.
void BlackSmith_Manager::CreateState() {
    _StateDictionary[BlackSmithState::none] = std::make_unique<BlacksmithState>();
    _StateDictionary[BlackSmithState::Craft] = std::make_unique<CraftState>();
    _StateDictionary[BlackSmithState::Repair] = std::make_unique<RepairState>();
    _StateDictionary[BlackSmithState::Refinement] = std::make_unique<RefinementState>();
    _currentBlacksmithState = &StateOf(BlackSmithState::none);
}

void BlackSmith_Manager::InitializedBlacksmithManager() {
    for (const auto& [tab, button] : TabButtons(*UI))
        button->Clicked.Add(this, [this, tab] { ChangeState(tab); });
    UI->CloseButton->Clicked.Add(this, &BlackSmith_Manager::CloseBlackSmith);

    // The member pointer calls the override of the tab that is current when the click comes, not
    // when the handler is added. With the craft tab open, Max thus runs
    // `CraftState::OnClickedMax`.
    const auto passOn = [this](Ref<Button> button, void (BlacksmithState::*operation)()) {
        button->Clicked.Add(this, [this, operation] { (_currentBlacksmithState->*operation)(); });
    };
    passOn(UI->Max_Button, &BlacksmithState::OnClickedMax);
    passOn(UI->Min_Button, &BlacksmithState::OnClickedMin);
    passOn(UI->Incerase_Button, &BlacksmithState::OnClickedAdd);
    passOn(UI->Decerase_Button, &BlacksmithState::OnClickedRemove);
    passOn(UI->ItemDetail_process_BTN, &BlacksmithState::OnProcess);
    passOn(UI->All_BTN, &BlacksmithState::SortingAll);
    passOn(UI->Weapon_BTN, &BlacksmithState::SortingWeapon);
    passOn(UI->Equipment_BTN, &BlacksmithState::SortingEquipments);
    passOn(UI->Consumable_BTN, &BlacksmithState::SortingConsumable);
    // This event passes the typed text along, so it does not fit `passOn`.
    UI->ItemDetail_Qty_Text->EditEnded.Add(
        this, [this](const std::string&) { _currentBlacksmithState->OnEndEditQuantities(); });
}

void BlackSmith_Manager::OpenBlacksmith(const std::string& npc, std::vector<ItemModel> items) {
    npcId = npc;
    _refCraftItemCollection = std::move(items);
    TradeWindow::Open(*UI->BlackSmithContents, "BlackSmith");
    InventoryManager::Instance()->MoveDescriptionToOther(UI->DescriptionPos);
    // The recipes must be in place by now, since entering the craft tab builds its rows from them.
    ChangeState(BlackSmithState::Craft);
    QuestManager::Instance()->DisplayPopupByID("PTC");
}

void BlackSmith_Manager::CloseBlackSmith() {
    // The tab leaves first, while the description panel that it may have open is still the
    // borrowed one.
    ExistCurrentState();
    InventoryManager::Instance()->ReturnDescriptionToINV();
    TradeWindow::Close(*UI->BlackSmithPanel);
}

void BlackSmith_Manager::ChangeState(BlackSmithState tab) {
    PlayUISound(UIEnums::UniversalUI::UI_Select);
    ExistCurrentState();
    _currentBlacksmithState = &StateOf(tab);
    // `ExistCurrentState` has set this to `none`, and `MarkTab` compares each button with it, so
    // it is set before the marking.
    state = tab;
    MarkTab();
    _currentBlacksmithState->EnterState();
}

void BlackSmith_Manager::ExistCurrentState() {
    _currentBlacksmithState->ExitState();
    state = BlackSmithState::none;
    _currentBlacksmithState = &StateOf(state);
}

void BlackSmith_Manager::MarkTab() {
    for (const auto& [tab, button] : TabButtons(*UI))
        TradeWindow::SetPicture(*button, tab == state ? _selectedButtonSprite : _defaultButtonSprite);
}
