#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"
#include "game/progression/Proficiency.h"

class ProficiencyCombatTier;

/// The elements of the proficiency screen, which `ProficiencyManager` drives.
class UI_Proficiency : public Component {
public:
    Ref<Object> Proficiency_contents, GeneralProf_contents, CombatProf_contents, CombatProf_viewport;
    /// Where the detail box stands beside a tier tree; it keeps its room while the box is hidden.
    Ref<Object> DetailWell;
    Ref<Button> Leave_button, Prof_General_button, Prof_Sword_button, Prof_Axe_button, Prof_Lance_button;
    Ref<Button> Prof_Crafting_button, Prof_Hunting_button, Prof_Purchase_button, Prof_Mining_button,
        Prof_Cutting_button;
    /// Tier n stands at index n - 1.
    std::vector<Ref<ProficiencyCombatTier>> Tiers;
    Ref<Label> Point_text;

    // The detail box
    Ref<Object> Description_contents, Des_Combat_contents, Des_General_contents, Upgrade_contents;
    Ref<Object> Des_StatusText_contents, Des_Title_contents, Des_Skill_contents;
    Ref<Label> Des_HeaderProfName_text, Des_CurrentBuffName_text, Des_CurrentBuffValue_text, Des_NextBuffName_text,
        Des_NextBuffValue_text, Des_LevelHeader_text, Des_RequirePoint_text, Des_Upgrade_textbutton, Des_Title_text,
        Des_Skill_text;
    Ref<Button> Des_Close_button, Des_Upgrade_button;

    // The level box
    Ref<Object> Level_contents;
    Ref<Label> Level_text, Level_ProfName_text, Level_Exp_text;
    Ref<Image> Level_Exp_image;

    FIELDS(Proficiency_contents, GeneralProf_contents, CombatProf_contents, CombatProf_viewport, DetailWell,
           Leave_button, Prof_General_button, Prof_Sword_button, Prof_Axe_button, Prof_Lance_button,
           Prof_Crafting_button, Prof_Hunting_button, Prof_Purchase_button, Prof_Mining_button, Prof_Cutting_button,
           Tiers, Point_text, Description_contents, Des_Combat_contents, Des_General_contents, Upgrade_contents,
           Des_StatusText_contents, Des_Title_contents, Des_Skill_contents, Des_HeaderProfName_text,
           Des_CurrentBuffName_text, Des_CurrentBuffValue_text, Des_NextBuffName_text, Des_NextBuffValue_text,
           Des_LevelHeader_text, Des_RequirePoint_text, Des_Upgrade_textbutton, Des_Title_text, Des_Skill_text,
           Des_Close_button, Des_Upgrade_button, Level_contents, Level_text, Level_ProfName_text, Level_Exp_text,
           Level_Exp_image)

    /// The button of a general proficiency; empty for any other.
    Ref<Button> GetButtontranform(Proficiency proficiency) const;
    /// The tab of a combat proficiency; the general tab for any other.
    Ref<Button> GetMenuButtonTransform(Proficiency proficiency) const;
};
