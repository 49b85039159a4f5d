/*
 * Runs the two steps of refining: a tap on a piece opens a preview of its next level, and
 * confirming that preview asks the server for the bill. Two references carry this. _currentItem is
 * the piece being described, and _previousItem is the one the bill and the process button act on,
 * so another piece can be looked at while a bill stands. The bill, the attempt and its result come
 * back through separate calls, so the receiving methods first check that a billed piece still
 * exists.
 */
#include "game/trade/client/blacksmith/RefinementState.h"

#include "engine/base/NumberFormat.h"
#include "engine/base/Strings.h"
#include "game/items/client/InventoryManager.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/trade/SmithyRules.h"
#include "game/trade/client/BagLoan.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"

using namespace TradeWindow;

namespace {

/// A refusal gets no answer, so after this long the next attempt may be sent.
constexpr double AnswerSeconds = 5;

int LevelOf(const BaseItem& item) {
    return item.ItemIdentifier->itemLevel;
}

bool IsAtMaxLevel(const BaseItem& item) {
    // The cap depends on rarity, and a level above it counts as the maximum too.
    return LevelOf(item) >= Smithy::MaxRefineLevel(item.ItemData->rarity);
}

// Pieces at their cap stay in the list and can still be tapped, but they are faded and sorted
// behind the ones that can be refined.
void SetAside(BaseItem& item) {
    item.ItemDisplay->FadedItemdisplay();
    item.GetObject().SetSiblingIndex(std::numeric_limits<int>::max());
}

std::string NextLevelText(const BaseItem& item) {
    // A piece held at level 3 reads "+4".
    return fmt::format("+{}", LevelOf(item) + 1);
}

}  // namespace

void RefinementState::EnterState() {
    BagLoan::Begin<ItemRefineState>(
        *UI().InventoryPosition, [](const BaseItem& item) { return item.EquipItemData() != nullptr; },
        {UI().ItemDetail_Well, "Nothing you carry can be refined.", "Nothing of this kind can be refined."});
    for (const Ref<BaseItem>& item : InventoryManager::Instance()->EquipableItems())
        if (IsAtMaxLevel(*item))
            SetAside(*item);
}

void RefinementState::ExitState() {
    CloseDescription();
    HideItemDetailPanel();
    MoveHighlight(_currentItem, nullptr);
    // With no billed piece, a bill or result that arrives after the tab is left is dropped by the
    // null checks.
    _previousItem = nullptr;
    BagLoan::End(*UI().InventoryPosition);
}

// The preview

void RefinementState::DisplayCurrentSelectItemOnDescription(BaseItem& item) {
    // MoveHighlight also updates the reference it is given. Nothing else here assigns
    // _currentItem, and the preview below reads it.
    MoveHighlight(_currentItem, &item);
    DisplayRefinedItemDetail();
    if (IsAtMaxLevel(item)) {
        // There is no bill to ask the server for at the cap, so the piece becomes the billed one
        // at once, without waiting for a confirmation.
        _previousItem = &item;
        DisplayMaxLevelitemDetail();
    }
}

void RefinementState::DisplayRefinedItemDetail() {
    const auto showBill = [this] {
        // ClosePopupAction would be wrong here: it moves the highlight back to the old billed
        // piece, and _currentItem with it, before the next line could take over the new choice.
        CloseDescription();
        _previousItem = _currentItem;
        AskForBill();
    };
    OpenDescription(*_currentItem->ItemData, "Refine", showBill, [this] { ClosePopupAction(); });
    InventoryManager::Instance()->UI->descriptionitemLevel->text = NextLevelText(*_currentItem);
    DisplayRefinedStatusContents(*_currentItem);
}

// Lists each current stat with the change the next level brings. Names and values go into two
// labels as matching lines, so both lists must grow together.
void RefinementState::DisplayRefinedStatusContents(const BaseItem& item) {
    const auto statsAt = [&](int level) {
        return Smithy::RewriteEnhanceStat(item.EquipItemData()->Status, level, item.ItemData->rarity);
    };
    const List<StatStruct> preview = statsAt(LevelOf(item) + 1);
    // A refined piece carries its own stats. At level 0 they are worked out from the equipment
    // data instead.
    const List<StatStruct> current = LevelOf(item) > 0 ? item.ItemIdentifier->status : statsAt(0);
    if (current.empty())
        return;

    std::vector<std::string> names, values;
    for (const auto& [stat, value] : current) {
        // Stats are matched by name, not by position. One that the next level lacks is shown
        // without a change.
        const auto next = std::ranges::find(preview, stat, &StatStruct::statName);
        names.push_back(PlayerStatusManager::GetStatReadableText(stat));
        // A stat going from 10 to 12.5 shows 10 in white, then +2.50 in green.
        values.push_back(fmt::format("<color=white>{}</color>", FormatNumber(value)));
        if (next != preview.end())
            values.back() += fmt::format(" <color=green> {:+.2f}</color>", next->value - value);
    }
    UI_Inventory_PopUp& panel = *InventoryManager::Instance()->UI;
    panel.mainStatusText->text = Join(names, "\n");
    panel.mainStatusValueText->text = Join(values, "\n");
    panel.ItemStatus->SetActive(true);
}

// Gives up the preview: the highlight returns to the billed piece, or to none if nothing has been
// billed yet.
void RefinementState::ClosePopupAction() {
    MoveHighlight(_currentItem, _previousItem);
    CloseDescription();
}

// The bill

void RefinementState::AskForBill() {
    // The button stays off until the bill arrives, so an attempt can't be started against the
    // previous piece's or level's bill.
    UI().ItemDetail_process_BTN->interactable = false;
    if (IsAtMaxLevel(*_previousItem))
        DisplayMaxLevelitemDetail();
    else
        RPC().RequestRefineMaterialsRequire(_previousItem->DictionaryKey());
}

void RefinementState::ReceiveRefineMaterials(const List<ItemStruct>& matts, int price, float successRate) {
    // The answer may come after the tab was left, or once the piece has reached its cap, where the
    // "Max" panel must stay.
    if (!_previousItem || IsAtMaxLevel(*_previousItem))
        return;
    GenerateRequireMaterials(matts);
    SetProgressionCost(price);
    UpdateProgressButton();
    DisplayItemDetailPanel(*_previousItem->ItemData, "Refine", "Refine Materials");
    UI().ItemDetial_levelText->text = NextLevelText(*_previousItem);
    UI().ItemDetial_levelText->SetActive(true);
    // The rate is already a percentage and is not scaled here.
    UI().prof_text->text = fmt::format("Successrate {}%", FormatNumber(successRate));
    UI().prof_contents->SetActive(true);
}

void RefinementState::DisplayMaxLevelitemDetail() {
    // Clears the materials and price that an earlier bill may have left in the panel.
    ResetMaterialDisplay();
    SetProgressionCost(0);
    DisplayItemDetailPanel(*_previousItem->ItemData, "Refine", "Refine Materials");
    UI().ItemDetial_levelText->text = "Max";
    UI().ItemDetial_levelText->SetActive(true);
    UI().ItemDetail_process_BTN->interactable = false;
}

// Refining

void RefinementState::OnProcess() {
    // An attempt sent at second 100 blocks a press at 103; from 105 on a press goes through even
    // if no answer came.
    if (!_previousItem || (_OnProgress && Time().now < askedAt + AnswerSeconds))
        return;
    _OnProgress = true;
    askedAt = Time().now;
    RPC().RefineItem(_previousItem->DictionaryKey());
}

void RefinementState::OnProcessComplete() {
    // An answer frees the button's action at once, without waiting out AnswerSeconds.
    _OnProgress = false;
}

void RefinementState::UpdateRefineItem() {
    if (!_previousItem)
        return;
    // An open preview would be of the level that has just been left.
    ClosePopupAction();
    // The bill on screen was for the level before the attempt, so it is asked for again. At the
    // cap this shows "Max" instead.
    AskForBill();
    if (IsAtMaxLevel(*_previousItem))
        SetAside(*_previousItem);
}
