/*
 * Keeps the owner's stamina between 0 and 100 and shows it in the display's bar. Spending and
 * refilling both go through `SetStamina`, which clamps the value, ends the sprint at empty and
 * redraws the bar. `Update` does nothing until `InitializeStamina` has run, and then refills only
 * once the cooldown has run out at rest.
 */
#include "game/player/client/PlayerStamina.h"

#include <algorithm>

#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"

namespace {

// Points a second.
constexpr float RegenWhileMoving = 15;
constexpr float RegenAtRest = 25;

const UI_Game_PlayerHUD& Bars() {
    return *UI_Manager::Instance()->PlayerHUD;
}

}  // namespace

void PlayerStamina::InitializeStamina() {
    isRegen = false;
    initialized = true;
    IncreaseStamina(MaxStamina);
}

void PlayerStamina::DecreaseStamina(float amount) {
    // In god mode nothing is spent, and the bar is not brought up either.
    if (Player()->PlayerCombat()->IsGod())
        return;
    Bars().Stamina_Bar_BG->SetActive(true);
    SetStamina(stamina - amount);
}

void PlayerStamina::IncreaseStamina(float amount) {
    SetStamina(stamina + amount);
    if (IsMax())
        Bars().Stamina_Bar_BG->SetActive(false);
}

void PlayerStamina::SetStamina(float value) {
    stamina = std::clamp(value, MinStamina, MaxStamina);
    // Spending more than is left also lands here: 10 less 30 clamps to 0.
    if (IsMin())
        Player()->MovementStateMachine->onSprint = false;
    UpdateStamina();
}

void PlayerStamina::UpdateStamina() const {
    Bars().Stamina_Bar->fill = stamina / MaxStamina;
}

void PlayerStamina::Update() {
    if (!initialized)
        return;
    const PlayerComponents& player = *Player();
    // On the ground it rests even during an action; elsewhere only while it is short of full and
    // no action is on.
    const bool resting = player.MovementStateMachine->movementStateIndex == PlayerMovementState::GROUNDED ||
                         (!IsMax() && !player.TavrinStateMachine->IsOnAction());
    // Anything but rest puts the whole second back, so the wait starts over. The clamp ends the
    // countdown at exactly 0, which the equality test below relies on.
    currentRegenCooldown = resting ? std::clamp(currentRegenCooldown - Time().delta, 0.0f, 2.0f) : RegenCooldown;
    isRegen = currentRegenCooldown == 0;
    RegenStamina();
}

void PlayerStamina::RegenStamina() {
    if (isRegen)
        IncreaseStamina(Time().delta * (Player()->MovementStateMachine->isMoving ? RegenWhileMoving : RegenAtRest));
}
