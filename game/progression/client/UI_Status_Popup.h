#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"
#include "game/progression/Stat.h"

/// The row of one attribute, where points are placed.
class AttributeDisplayBox : public Component {
public:
    /// The points spent on it, and those placed but not yet confirmed.
    Ref<Label> Point_Text, Dummy_Point_Text;
    Ref<Button> Add_Button, Remove_Button;
    FIELDS(Point_Text, Dummy_Point_Text, Add_Button, Remove_Button)

    void ShowPending(int points) const;
    void Nudge() const;
};

/// The elements of the status panel, which `PlayerStatusManager` drives.
class UI_Status_Popup : public Component {
public:
    /// A stat's value, and in green what the placed points would add.
    struct StatRow {
        Ref<Label> value, preview;
    };

    Ref<Object> StatusContents;
    Ref<Label> Attibute_Text;
    Ref<Button> CloseStatus, Reset_Button, Confirm_Button;
    /// Stands in for the texts of a stat without a row.
    Ref<Label> EMPTY_Text;
    FIELDS(StatusContents, Attibute_Text, CloseStatus, Reset_Button, Confirm_Button, EMPTY_Text)

    /// The labels named like `PATK_Text` and `G_PATK_Text`.
    StatRow RowOf(Stat stat) const;
};
