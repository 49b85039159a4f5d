/*
 * Runs the status panel, where points are placed on attributes as a local preview and sent to the
 * server on confirmation. Opening the panel asks for the unspent points, and the answer shows it.
 * `_attributePoint` keeps the count last received, `_attributeUpdateList` the points placed so
 * far, and `_dummyAttibute` what is left to place. Until the player confirms, the last two add up
 * to the first. Each placement goes through Place, which updates the counts and then the preview.
 */
#include "game/progression/client/PlayerStatusManager.h"

#include <map>

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/client/UI_Status_Popup.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(PlayerStatusManager);

namespace {

using UIEnums::UniversalUI;

UI_Status_Popup& View() {
    return *UI_Manager::Instance()->Status_UI;
}

// Needs a local player whose character data is present.
const PlayerStat& Stats() {
    return *LocalPlayer()->CharacterData->PlayerStat;
}

std::string NameAt(std::span<const char* const> names, int index) {
    // An index outside the names gives an empty text instead of a read past the array.
    return index >= 0 && index < std::ssize(names) ? names[index] : "";
}

}  // namespace

std::string PlayerStatusManager::GetStatReadableText(Stat stat) {
    // The names stand in the order of Stat, so a new stat needs its name at the same position.
    static constexpr const char* Names[] = {"STR",   "AGI",       "VIT",         "INT",         "DEX",
                                            "LUX",   "Max HP",    "Max MP",      "Max Stamina", "P.ATK",
                                            "P.DEF", "Crit Rate", "Crit Damage", "Move Speed",  "Bag Weight",
                                            "HP",    "MP",        "Evasion",     "Accuracy"};
    return NameAt(Names, static_cast<int>(stat));
}

std::string PlayerStatusManager::GetEffectReadableText(int effect) {
    static constexpr const char* Names[] = {"", "Increase", "Decrease", "Heal", "Recovery"};
    return NameAt(Names, effect);
}

void PlayerStatusManager::InitializedLocalStatusManager() {
    for (const AttributeBox& box : _AttributeBoxs) {
        const Stat stat = box.StatName;
        _attributeBoxes[stat] = box.Display;
        box.Display->Add_Button->Clicked.Add(this, [this, stat] { AddPoint(stat); });
        box.Display->Remove_Button->Clicked.Add(this, [this, stat] { RemovePoint(stat); });
    }
    View().Reset_Button->Clicked.Add(this, &PlayerStatusManager::OnclickedResetButton);
    View().CloseStatus->Clicked.Add(this, &PlayerStatusManager::OnclickedCloseButton);
    View().Confirm_Button->Clicked.Add(this, &PlayerStatusManager::OnclickedConfirmUpAttribute);
}

void PlayerStatusManager::OpenStatusPanel() {
    QuestManager::Instance()->DisplayQuestNavigation(false);
    // The panel is not shown yet; NoticeAttribuetRequest does that when the count arrives.
    LocalPlayer()->RPC->RequestAttributePoint();
    HudView().TRH_menu_Notice->SetActive(false);
    HudView().StatusHud_Notice->SetActive(false);
}

void PlayerStatusManager::OnclickedCloseButton() {
    HudView().HUD->SetActive(true);
    PlayUISound(UniversalUI::UI_Select);
    CloseStatusPanel();
}

void PlayerStatusManager::CloseStatusPanel() {
    QuestManager::Instance()->DisplayQuestNavigation(true);
    View().StatusContents->SetActive(false);
    // Closing drops points that were placed but not confirmed.
    OnclickedResetButton();
}

// The server's answers

void PlayerStatusManager::NoticeAttribuetRequest(int point) {
    StartFrom(point);
    View().StatusContents->SetActive(true);
}

// Refreshes the rows without touching the placing, so a change of equipment or buff does not cost
// the player the points already laid out.
void PlayerStatusManager::NoticeUpdateStatusUI(const std::vector<StatStruct>& datas) {
    for (const auto& [stat, value] : datas)
        ShowRow(stat, FormatTrimmed(value, 2));
}

void PlayerStatusManager::NoticeBaseStatAttibute(const std::vector<StatStruct>& Datas, int attributePoint) {
    StartFrom(attributePoint);
    for (const auto& [stat, value] : Datas)
        ShowRow(stat, FormatNumber(value));
}

void PlayerStatusManager::ShowRow(Stat stat, std::string value) {
    // A stat without a box has just its value row. The amount comes from the local table, which
    // must already hold the new copies.
    if (const Ref<AttributeDisplayBox> box = _attributeBoxes.Get(stat))
        box->Point_Text->text = FormatTrimmed(Stats().GetStatAttribute(stat), 2);
    View().RowOf(stat).value->text = std::move(value);
}

// Placing points

void PlayerStatusManager::StartFrom(int points) {
    _attributePoint = points;
    SetDummyAttributePoint(points);
    EmptyPendingList();
    // EmptyPendingList leaves the pending figures in the boxes, so they are cleared here.
    for (const auto& [stat, box] : _attributeBoxes)
        box->ShowPending(0);
}

void PlayerStatusManager::EmptyPendingList() {
    _attributeUpdateList.clear();
    for (const auto& [stat, box] : _attributeBoxes)
        box->Remove_Button->interactable = false;
    // With the list empty, this blanks the previews and turns off the reset and confirm buttons.
    DisplayDummyAddValue();
}

void PlayerStatusManager::SetDummyAttributePoint(int points) {
    _dummyAttibute = points;
    View().Attibute_Text->text = fmt::format("Attribute Point : {}", points);
    for (const auto& [stat, box] : _attributeBoxes)
        box->Add_Button->interactable = points > 0;
}

void PlayerStatusManager::AddPoint(Stat stat) {
    if (_dummyAttibute <= 0)
        return;
    Place(stat, 1);
    PlayUISound(UniversalUI::UI_Increase_Button);
}

void PlayerStatusManager::RemovePoint(Stat stat) {
    // Place erases an entry that reaches 0, so being in the list means that at least one point can
    // be taken back.
    if (!_attributeUpdateList.contains(stat))
        return;
    Place(stat, -1);
    PlayUISound(UniversalUI::UI_Decrease_Button);
}

void PlayerStatusManager::Place(Stat stat, int points) {
    SetDummyAttributePoint(_dummyAttibute - points);
    // A first placement starts from 0. With 3 points to spend, adding one leaves 2 and places 1;
    // removing it gives 3 and 0 again.
    const int placed = _attributeUpdateList[stat] += points;
    // An entry of 0 would keep the confirm button on and be sent as a request for nothing.
    if (placed == 0)
        _attributeUpdateList.erase(stat);
    _attributeBoxes.at(stat)->ShowPending(placed);
    _attributeBoxes.at(stat)->Nudge();
    DisplayDummyAddValue();
}

void PlayerStatusManager::DisplayDummyAddValue() {
    // Summed first, because evasion is fed by two attributes.
    std::map<Stat, float> gains;
    for (const auto& [attribute, box] : _attributeBoxes) {
        // Attributes without placed points count as 0 but still enter the map, so that the preview
        // left by a removed point is blanked below.
        const auto points = float(_attributeUpdateList.Get(attribute));
        gains[attribute] += points;
        // Three points on an attribute with a share of 0.5 add 1.5 to that child. The look-up
        // throws if the attribute is not in the local table, so the table must be filled before
        // this runs.
        for (const auto& [child, share] : Stats().GetPrimaryStat(attribute)->ChildStats)
            gains[child] += points * share;
    }
    UI_Status_Popup& view = View();
    for (const auto& [stat, gain] : gains)
        view.RowOf(stat).preview->text = gain > 0 ? "+" + FormatNumber(gain) : "";
    view.Reset_Button->interactable = view.Confirm_Button->interactable = !_attributeUpdateList.empty();
}

void PlayerStatusManager::OnclickedConfirmUpAttribute() {
    auto request = List<StatStruct>::Empty();
    for (const auto& [stat, points] : _attributeUpdateList)
        request.push_back({stat, float(points)});
    LocalPlayer()->RPC->UpdateAttribute(request);
    // Clears the list but neither restores the count nor clears the figures in the boxes: the
    // points sent stay deducted until StartFrom runs, as it does when stat copies with a new count
    // arrive.
    EmptyPendingList();
    PlayUISound(UniversalUI::UI_Confirm);
}

void PlayerStatusManager::OnclickedResetButton() {
    // With no points to spend nothing can have been placed, so there is nothing to undo and no
    // sound is due.
    if (_attributePoint <= 0)
        return;
    StartFrom(_attributePoint);
    PlayUISound(UniversalUI::UI_Select);
}
