/*
 * Fills one stat row of a node's detail with either the change to a stat or a single message. Both
 * uses end in `Show`, which switches the value labels and icons to suit.
 */
#include "game/progression/client/ProficiencyTextContents.h"

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"
#include "game/progression/client/PlayerStatusManager.h"

REGISTER_COMPONENT(ProficiencyTextContents);

namespace {

std::string DisplayName(Stat stat) {
    switch (stat) {
    case Stat::PATK:
        return "Physical Attack";
    case Stat::PDEF:
        return "Physical Defense";
    // These two show their enum name; the default asks `PlayerStatusManager`, which gives empty
    // text for a stat without a name.
    case Stat::LUK:
    case Stat::ACC:
        return EnumName(stat);
    default:
        return PlayerStatusManager::GetStatReadableText(stat);
    }
}

}  // namespace

void ProficiencyTextContents::DisplayStatusText(Stat statName, float curValue, float rewardValue) {
    const bool isPercent = statName == Stat::CRIT_RATE || statName == Stat::CRIT_DMG || statName == Stat::EVA;
    const std::string suffix = isPercent ? "%" : "";
    StatName_text->text = DisplayName(statName);
    CurrentValue_text->text = FormatNumber(curValue) + suffix;
    // The reward is added to what is already gained: 10 now and a reward of 5 give 15 here.
    NextValue_text->text = FormatNumber(curValue + rewardValue) + suffix;
    AddedValue_text->text = "(" + FormatNumber(rewardValue) + ")";
    Show(true);
}

void ProficiencyTextContents::DisplayMaxLevelContents() {
    StatName_text->text = "Obtained all of Rewards";
    Show(false);
}

// Copies finished text, so the copy keeps its values when the source row is redrawn later.
void ProficiencyTextContents::CopyTextContents(const ProficiencyTextContents& other) {
    StatName_text->text = other.StatName_text->text;
    CurrentValue_text->text = other.CurrentValue_text->text;
    NextValue_text->text = other.NextValue_text->text;
    AddedValue_text->text = other.AddedValue_text->text;
    Show(true);
}

// Sets the values both ways because rows are reused: one that carried the message must get them
// back.
void ProficiencyTextContents::Show(bool withValues) {
    for (const Ref<Label>& value : {CurrentValue_text, NextValue_text, AddedValue_text})
        value->SetActive(withValues);
    nextImg->SetActive(withValues);
    upper_icon->SetActive(withValues);
    SetActive(true);
}
