#include "game/ui/client/HpBarIndicator.h"

#include "engine/widgets/Canvas.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/creatures/monsters/MonsterHP.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/BGMManager.h"
#include "game/ui/sound/TavrinsSoundManager.h"

namespace {

constexpr float LastPhase = 10;

BGMManager& Music() {
    return *SystemSound()->soundBGM;
}

bool IsPlayerDead() {
    return LocalPlayer()->PlayerCombat()->IsDie.Get();
}

bool IsDead(const Monster_Base& monster) {
    return monster.HPHolder()->HPCheck(0, Operation::LessOrEqual);
}

/// The bar at the top of the screen shows the boss's name and health, so its own plate, which over a large boss stands
/// at the top of the screen too, would only cover the bar or be cut off there.
void ShowOwnPlate(const Ref<Monster_Base>& monster, bool show) {
    if (!monster || !monster->UI())
        return;
    if (const Ref<Canvas> plate = monster->UI()->GetObject().GetComponent<Canvas>())
        plate->SetEnabled(show);
}

}  // namespace

void HpBarIndicator::SetTarget(Ref<Monster_Base> value) {
    if (!value && !shown)
        return;
    CancelCall("ResetTarget");
    if (!value || IsPlayerDead()) {
        LogInfo("Target hp indicator set to null");
        ShowOwnPlate(target, true);
        target = nullptr;
        ShowBar(false);
        EndBossBGM();
        return;
    }

    if (value != target) {
        ShowOwnPlate(target, true);
        target = value;
        LogInfo("PlayBGM");
        // The end of the fight before must not end this one.
        endRoutine.Stop();
        curr_phase = NoFight;
        if (!IsDead(*target))
            Music().EnterBossFight(0);
    }
    LogInfo("Target hp indicator set to {}", target->GetObject().Name());
    ShowBar(true);
    CallAfter("ResetTarget", displayTime, [this] { ResetTarget(); });
}

void HpBarIndicator::ResetTarget() {
    SetTarget(nullptr);
}

void HpBarIndicator::ShowBar(bool value) {
    shown = value;
    UI_Manager::Instance()->PlayerHUD->EnemyHp_Text->GetObject().Parent()->SetActive(value);
    ShowOwnPlate(target, !value);
}

void HpBarIndicator::Update() {
    if (!shown)
        return;
    // A monster that is despawned into its pool is only deactivated.
    if (!target || !target->GetObject().IsActive())
        SetTarget(nullptr);
    else if (!IsPlayerDead())
        FollowHealth();
}

void HpBarIndicator::FollowHealth() {
    const UI_Game_PlayerHUD& bars = *UI_Manager::Instance()->PlayerHUD;
    bars.EnemyHp_Bar->fill = target->UI()->Health->fill;
    bars.EnemyShield_Bar->fill = target->UI()->Shield->fill;
    bars.EnemyHp_Text->text = target->base_data->Name;

    if (IsDead(*target)) {
        Music().UpdateBossFightSound(LastPhase);
        if (!endRoutine.IsRunning()) {
            LogInfo("Target Dead");
            EndBossBGM();
        }
    } else if (const float phase = (1 - target->HPHolder()->GetHPPct()) * LastPhase; phase >= curr_phase) {
        curr_phase = phase;
        Music().UpdateBossFightSound(std::clamp(phase, 0.0f, LastPhase));
    }
}

void HpBarIndicator::EndBossBGM() {
    LogInfo("EndBossBGM");
    curr_phase = NoFight;
    if (!endRoutine.IsRunning())
        endRoutine = EndFightLater();
}

Routine HpBarIndicator::EndFightLater() {
    co_await Delay(5);
    SetTarget(nullptr);
    Music().EndBossFight();
}
