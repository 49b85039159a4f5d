#pragma once

#include "engine/video/VideoPlayer.h"
#include "engine/widgets/Widgets.h"
#include "game/combat/WeaponType.h"
#include "game/core/Engine.h"

/// The elements of the skill panel, which `Skill_Manager` drives.
class UI_Skill_Pop_Up : public Component {
public:
    struct WeaponTab {
        WeaponType type = WeaponType::None;
        Ref<Button> button;
        Ref<Image> border;
        /// Shown while the tab is selected.
        std::vector<Ref<Object>> highlights;
        FIELDS(type, button, border, highlights)
    };

    Ref<Object> Skill_UI_Obj, Particle_flame;
    Ref<Button> Skill_Leave_Btn;
    std::vector<WeaponTab> tabs;

    /// The list and the slots, which make way for the description.
    Ref<Object> Skill_Mid_Under_Content, Skill_ListSkill_Content;
    /// For each of the four slots: its button, its frame and the picture of its skill.
    std::vector<Ref<Button>> Skill_SkillSlot_Btn;
    std::vector<Ref<Image>> Skill_Slot_Img, Skill_Skill_IN_Slot_Img;
    /// Lights the slots while a skill waits for one.
    Ref<Object> Skill_underSlot;

    Ref<CanvasGroup> Skill_Des_CanvasGroup;
    Ref<Label> Skill_Des_Name_Txt, Skill_Des_Description_Txt, Skill_Description_Add_Text;
    Ref<Button> Skill_Description_Add_BTN;
    Ref<VideoPlayer> Skill_Video_Display;

    /// The three buttons that fan out of the preset button.
    std::vector<Ref<CanvasGroup>> Skill_Sub_Skill_Preset_CanGroup;
    Ref<CanvasGroup> Skill_Tab_PairWeapon_CanGroup, Skill_Tab_PairWeapon_BG_CanGroup;

    Ref<Object> Skill_WarningPanel;
    Ref<Button> Skill_WarningPanel_OK_BTN, Skill_WarningPanel_Cancel_BTN;

    FIELDS(Skill_UI_Obj, Particle_flame, Skill_Leave_Btn, tabs, Skill_Mid_Under_Content, Skill_ListSkill_Content,
           Skill_SkillSlot_Btn, Skill_Slot_Img, Skill_Skill_IN_Slot_Img, Skill_underSlot, Skill_Des_CanvasGroup,
           Skill_Des_Name_Txt, Skill_Des_Description_Txt, Skill_Description_Add_Text, Skill_Description_Add_BTN,
           Skill_Video_Display, Skill_Sub_Skill_Preset_CanGroup, Skill_Tab_PairWeapon_CanGroup,
           Skill_Tab_PairWeapon_BG_CanGroup, Skill_WarningPanel, Skill_WarningPanel_OK_BTN,
           Skill_WarningPanel_Cancel_BTN)
};
