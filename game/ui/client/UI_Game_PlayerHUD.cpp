/*
 * Animates the bars, the potion countdown and the level-up pop-up. A new bar value or potion
 * countdown replaces the one that is running, whereas pop-ups wait for each other by watching
 * levelSequencePopup.
 */
#include "game/ui/client/UI_Game_PlayerHUD.h"

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"

REGISTER_COMPONENT(UI_Game_PlayerHUD);

namespace {

// Kills the running slide first, or two tweens would pull the same bar towards different values.
// The new one sets out from wherever the bar stands.
void Slide(const Ref<Image>& bar, float fill) {
    KillTweens(bar->GetObject());
    FillTo(bar, fill, 0.25f);
}

}  // namespace

void UI_Game_PlayerHUD::DoSimpleHpBarAnim(float newValue) {
    Slide(Hp_Bar, newValue);
}

void UI_Game_PlayerHUD::DoSimpleMpBarAnim(float newValue) {
    Slide(Mp_Bar, newValue);
}

void UI_Game_PlayerHUD::DoSimpleHpBarAnimForEnemy(float newValue) {
    Slide(EnemyHp_Bar, newValue);
}

// Counts from 1 to 0 in one second, so the seconds left also serve as the fill: halfway, the fill
// is 0.5 and the text "0.5 s". The text is cleared at the end, or it would stay at zero.
void UI_Game_PlayerHUD::DoSimplePotionCooldown() {
    const auto show = [this](float secondsLeft) {
        CooldownPotion->fill = secondsLeft;
        CooldownPotionText->text = FormatTrimmed(secondsLeft, 1) + " s";
    };
    show(1);
    potionCooldown.Kill();
    potionCooldown = TweenValue(this, 1, 0, 1, show).SetEase(Ease::Linear);
    potionCooldown.OnComplete(this, [this] { CooldownPotionText->text.clear(); });
}

void UI_Game_PlayerHUD::DoSimpleCenterTextPopup(const std::string& text, const std::string& levelText) {
    ShowPopupInTurn(text, levelText).Forget();
}

// Takes the strings by value, since the wait can outlast the caller's own. Nothing suspends
// between the end of the wait and the start of the new sequence, so of two waiting pop-ups the
// second finds the first one playing.
Task<void> UI_Game_PlayerHUD::ShowPopupInTurn(std::string text, std::string levelText) {
    while (levelSequencePopup.IsPlaying())
        co_await NextFrame();
    Level_Popup_UI->SetActive(true);
    LevelUpTextPopup->text = text;
    LevelNumberTextPopup->text = levelText;
    SetupSequenceForLevelPopup();
}

void UI_Game_PlayerHUD::SetupSequenceForLevelPopup() {
    constexpr float CaptionHidden = -125, CaptionShown = -75;
    const Vec3 noLine{0, 1, 1}, shortLine{0.3f, 1, 1};
    const float d = levelSequenceDuration;
    Object& circle = CircleBgPopup->GetObject();
    Object& star = StarBgPopup->GetObject();
    Object& line = PanelLineBgPopup->GetObject();
    Object& number = LevelNumberTextPopup->GetObject();
    Object& caption = LevelUpTextPopup->GetObject();

    // Sets the pose that the exit ends in, so each showing starts alike.
    circle.SetLocalScale(Vec3(0));
    star.SetLocalRotation({});
    line.SetLocalScale(noLine);
    number.SetLocalScale(Vec3(0));
    caption.SetLocalPosition({caption.LocalPosition().x, CaptionHidden, 0});

    // The member holds this same sequence, which is what ShowPopupInTurn watches.
    const Tween sequence = levelSequencePopup = Sequence(this);
    // Appends the first tween after all earlier steps and joins the others to it, so that they run
    // together. Five steps of 0.25 seconds and the pause of 2 make 3.25 seconds.
    const auto step = [&](const Tween& first, const auto&... others) {
        sequence.Append(first);
        (sequence.Join(others), ...);
    };
    step(FadeTo(CircleBgPopup, 1, d), ScaleTo(circle, 1, d));
    step(FadeTo(StarBgPopup, 1, d), RotateTo(star, {0, 0, 90}, d), FadeTo(PanelLineBgPopup, 1, d),
         ScaleTo(line, shortLine, d));
    step(FadeTo(NumberBgPopup, 1, d), FadeTo(LevelNumberTextPopup, 1, d), ScaleTo(number, 1, d),
         FadeTo(LevelUpTextPopup, 1, d), MoveYTo(caption, CaptionShown, d), ScaleTo(line, 1, d));
    sequence.AppendInterval(2);
    step(FadeTo(NumberBgPopup, 0, d), FadeTo(LevelNumberTextPopup, 0, d), ScaleTo(number, 0, d),
         FadeTo(LevelUpTextPopup, 0, d), MoveYTo(caption, CaptionHidden, d), ScaleTo(line, shortLine, d));
    step(FadeTo(CircleBgPopup, 0, d), ScaleTo(circle, 0, d), FadeTo(StarBgPopup, 0, d), RotateTo(star, Vec3(0), d),
         FadeTo(PanelLineBgPopup, 0, d), ScaleTo(line, noLine, d));
    sequence.OnComplete(this, [this] { Level_Popup_UI->SetActive(false); });
}
