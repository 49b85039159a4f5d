#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"
#include "game/progression/Stat.h"

/// A row that shows what a proficiency node does to one stat.
class ProficiencyTextContents : public Component {
public:
    Ref<Label> StatName_text, CurrentValue_text, NextValue_text, AddedValue_text;
    Ref<Object> nextImg, upper_icon;
    FIELDS(StatName_text, CurrentValue_text, NextValue_text, AddedValue_text, nextImg, upper_icon)

    // Each of these shows the row.
    void DisplayStatusText(Stat statName, float curValue, float rewardValue);
    void DisplayMaxLevelContents();
    void CopyTextContents(const ProficiencyTextContents& other);

private:
    void Show(bool withValues);
};
