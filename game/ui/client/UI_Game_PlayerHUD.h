#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The local player's bars, the boss's bar and the level-up pop-up. Their owners write the values directly.
class UI_Game_PlayerHUD : public Component {
public:
    Ref<Image> Hp_Bar, Mp_Bar, Stamina_Bar, Stamina_Bar_BG, Exp_Bar, Exp_Bar_Hud, Fp_Bar;
    /// `Level_Text` holds the bare number, which the quest book reads back.
    Ref<Label> Hp_Text, Mp_Text, Level_Text, HUD_Level_Text, Exp_Text, Fp_Text;
    Ref<Object> BottomBar;

    Ref<Image> EnemyHp_Bar, EnemyShield_Bar;
    /// Its parent is the root of the boss's bar.
    Ref<Label> EnemyHp_Text;

    Ref<CanvasGroup> Level_Popup_UI;
    Ref<Image> CircleBgPopup, StarBgPopup, PanelLineBgPopup, NumberBgPopup;
    Ref<Label> LevelNumberTextPopup, LevelUpTextPopup;
    /// The length of each step of the pop-up's entrance and exit.
    float levelSequenceDuration = 0.25f;

    Ref<Image> CooldownPotion;
    Ref<Label> CooldownPotionText;

    FIELDS(Hp_Bar, Mp_Bar, Stamina_Bar, Stamina_Bar_BG, Exp_Bar, Exp_Bar_Hud, Fp_Bar, Hp_Text, Mp_Text, Level_Text,
           HUD_Level_Text, Exp_Text, Fp_Text, BottomBar, EnemyHp_Bar, EnemyShield_Bar, EnemyHp_Text, Level_Popup_UI,
           CircleBgPopup, StarBgPopup, PanelLineBgPopup, NumberBgPopup, LevelNumberTextPopup, LevelUpTextPopup,
           levelSequenceDuration, CooldownPotion, CooldownPotionText)

    void DoSimpleHpBarAnim(float newValue);
    void DoSimpleMpBarAnim(float newValue);
    void DoSimpleHpBarAnimForEnemy(float newValue);
    void DoSimplePotionCooldown();
    /// Shows the pop-up with a caption and a number, after any that is showing.
    void DoSimpleCenterTextPopup(const std::string& text, const std::string& levelText);

    OPERATIONS(DoSimpleHpBarAnim, DoSimpleMpBarAnim, DoSimpleHpBarAnimForEnemy, DoSimplePotionCooldown)

private:
    Task<void> ShowPopupInTurn(std::string text, std::string levelText);
    void SetupSequenceForLevelPopup();

    Tween levelSequencePopup, potionCooldown;
};
