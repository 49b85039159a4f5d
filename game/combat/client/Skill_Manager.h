#pragma once

#include "engine/render/Texture.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/Singleton.h"
#include "game/player/PresetSkill.h"

class Skill_Item_Display;
struct CooldownSkillData;

/// A skill and its entry in the list.
struct SkillDisplay {
    SkillPtr data;
    Ref<Skill_Item_Display> Display;
    /// 1 while the skill is in the shown preset, which sorts it last.
    int SortingScore = 0;
    int Number = 0;
    bool IsUnlockthis = false;
};

/// The local player's skill interface: the four slots of the heads-up display, and the panel in which presets
/// are put together. A change is only asked for here, and drawn when the server has agreed.
class Skill_Manager : public Singleton<Skill_Manager> {
public:
    enum class skillStage { none, equip };

    TexturePtr Skill_Slot, BorderType_BTN_Default, BorderType_BTN_Selected;
    /// The glows on the selected tab and on the selected entry.
    Ref<Object> TypeBTNParticle, SkillBTNParticle;
    FIELDS(Skill_Slot, BorderType_BTN_Default, BorderType_BTN_Selected, TypeBTNParticle, SkillBTNParticle)

    /// The slot pressed last, from 1; 0 for none.
    int currentSelectSlot = 0;
    /// A slot of the heads-up display is being held.
    bool hold = false;

    void LocalInitialized();
    WeaponType CurrentPreset() const;

    // The heads-up display

    /// Shows the preset of the main weapon's type.
    void ResetHUDSkillsDisplay();
    void CoolDownUsedSkill(const std::string& skillId);
    void CloseAllSkillCooldownDisplay();
    /// The cover that is shown while the slot's skill cools down.
    Ref<Object> GetCoolDownPanel(int slot) const;

    // The panel

    bool IsPanelOpen() const { return currentSelectType != WeaponType::None; }
    void OpenSkillPanel(bool open = true);
    void CloseSkillPanel(bool open = false);
    void OnClickWanttoEquip();
    /// Redraws one slot, and the skill's entry, after the preset has changed.
    void DisplaySkillOnSlot(int slot, const std::string& skillId, bool equip);
    void UnlockthisSkill(const std::string& skillId);
    void OnActiveDescription();
    void ActivePresetDisplay(bool on);
    void OnPlayPairTabAnimation();

    OPERATIONS(ActivePresetDisplay, OnPlayPairTabAnimation, OnActiveDescription, CloseAllSkillCooldownDisplay,
               UnlockthisSkill)

private:
    /// The local player's preset for `CurrentPreset`; an empty one if there is none.
    PresetSkill ShownPreset() const;
    SkillPtr SkillIn(int slot) const;

    void AssignEventToSlot(int slot);
    Routine HoldSlot();
    void OnPointerUp();
    Routine ICoolDownUsedSkill(std::string skillId, std::shared_ptr<CooldownSkillData> cooldown);
    void ReCheckCooldownSKill();
    void ResetCooldownCover(int slot);

    void SetUpBTN();
    void AdjustPanel(bool open);
    void SelectTypeWithMainWeapon();
    void OnGenerateSkillObj(const std::string& skillId);
    void OnClickWeaponBTN(WeaponType type);
    void SetUpPanel();
    void ResetPanel();
    void HighlightTab(bool selected);
    void SortSkillInContent();
    void OnClickSkill(const std::string& skillId);
    void OnSetUpDescription();
    void SlideDescription(bool in);
    void SetStage(skillStage stage);
    void OnClickActionButtonDes();
    void OnClickSlot(int slot);

    Routine holdCoroutin;
    /// The preset that the heads-up display shows.
    PresetSkill drawnPreset;

    OrderedMap<std::string, SkillDisplay> Skills_List;
    /// The id of the selected skill; empty for none.
    std::string currentSelectSkill;
    /// The tab shown; `None` while the panel is closed.
    WeaponType currentSelectType = WeaponType::None;
    skillStage SkillStage = skillStage::none;
};
