/*
 * Gives weapon input its meaning for the local player, with one state object for each weapon type.
 * The state machine holds the table of states and the current one; a switch runs the old state's
 * exit, stores the new state and enters it. Entering a state with a real weapon also decides
 * whether the secondary buttons aim or start the weapon action. The bow goes furthest: it switches
 * the aim, watches the charge and picks a target, and shares those values through the machine.
 */
#include "game/combat/client/TavrinBaseState.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/combat/client/CombatParameters.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/input/PlayerInputManager.h"

namespace {

using namespace CombatParameters;

/// Aiming and the weapon action share their buttons, so only one of them is ever open.
void ChooseSecondaryAction(const PlayerComponents& player, bool aims) {
    for (PlayerActions* map : player.PlayerInputManager->PlayerInputAction->PlayerMaps()) {
        map->Aimming.SetEnabled(aims);
        map->WeaponAction.SetEnabled(!aims);
    }
}

/// Swords, axes and lances, which differ only in their clips.
class TavrinMeleeState : public TavrinBaseState {
public:
    using TavrinBaseState::TavrinBaseState;

    void EnterState() override {
        TavrinBaseState::EnterState();
        ChooseSecondaryAction(Player(), false);
    }
};

class TavrinAxeState final : public TavrinMeleeState {
public:
    using TavrinMeleeState::TavrinMeleeState;

    void EnterState() override {
        TavrinMeleeState::EnterState();
        // The name is logged after the base has entered, because that is where nameOfState gets
        // its value.
        LogInfo("Enter : {}", _context->nameOfState);
    }
};

/// Turns aiming, drawing and letting go into the animator's parameters.
class TavrinBowState final : public TavrinBaseState {
public:
    using TavrinBaseState::TavrinBaseState;

    void EnterState() override {
        TavrinBaseState::EnterState();
        ChooseSecondaryAction(Player(), true);
    }

    /// Nothing else could end the aim once the bow has gone.
    void ExitPlayerState() override {
        // Without an aim there is nothing to undo, so the camera is not switched and no command is
        // sent.
        if (!_context->isAiming)
            return;
        SetAim(false);
        Player().CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::WEAPON_ACTION, false);
    }

    void OnTriggerWeapon(bool value) override {
        SetAim(value);
        // Asked for on release as well as on press, so letting go of the aim does not put the
        // player back into the idle stance.
        _context->SwitchCombatState(CombatState::PREPARE);
    }

    void ChargeAttack() override {
        // Holding fire without an aim must not build up a charge, so the flag and the timer both
        // start again from zero.
        if (!_context->isAiming) {
            _context->OnChargeAttack = false;
            _context->chargeAttackDuration = 0;
            return;
        }
        if (_context->chargeAttackDuration >= FullCharge)
            _context->OnChargeAttack = true;
        RaycastTarget();
    }

    void CastItem() override {
        for (const AnimatorName parameter : {IsShooting, IsCharging, IsNormalAttack})
            Player().Animator->SetBool(parameter, false);
        _context->chargeAttackDuration = 0;
    }

private:
    static constexpr float FullCharge = 1;
    static constexpr float MaxRaycastDistance = 500;

    void SetAim(bool value) {
        _context->isAiming = _context->onToggleAimming = value;
        Player().Animator->SetBool(IsAiming, value);
        Player().Animator->SetBool(IsCharging, value);
        Player().PlayerCamera->OnAimingSwitchCamera();
    }

    void RaycastTarget() {
        // The ray starts at the camera and not at the bow, so the target is what lies at the
        // centre of the view, up to 500 units away.
        const Object& camera = Player().PlayerCamera->Camera->GetObject();
        if (const auto hit = Physics::Raycast(camera.Position(), camera.Forward(), MaxRaycastDistance,
                                              Player().PlayerAttachpoint->raycastLayer))
            _context->TargetObject = hit->collider->GetObject();
    }
};

}  // namespace

TavrinBaseState::TavrinBaseState(PlayerTavrinStateMachine& machine, std::string name)
    : _context(machine), stateName("Tavrin.Player." + std::move(name)) {}

PlayerComponents& TavrinBaseState::Player() const {
    return *_context->Player();
}

void TavrinBaseState::EnterState() {
    _context->nameOfState = stateName;
}

void TavrinBaseState::SwitchingCurrentWeaponState() {
    SwitchPlayerState(Player().WeaponManager->currentWeaponType);
}

void TavrinBaseState::SwitchPlayerState(WeaponType type) {
    const std::optional<TavrinStateData>& table = _context->stateData;
    if (!table)
        return;
    const auto next = table->WeaponStates.Get(type);
    if (!next)
        return;
    // The exit runs on this object, not on the machine's currentState, so call this on the current
    // state only. The same type is not filtered out: equipping another sword over a sword exits
    // and enters the state again.
    ExitPlayerState();
    _context->currentState = next;
    next->EnterState();
}

TavrinStateData::TavrinStateData(PlayerTavrinStateMachine& machine) {
    WeaponStates[WeaponType::Axe] = std::make_shared<TavrinAxeState>(machine, "TavrinAxeState");
    WeaponStates[WeaponType::Bow] = std::make_shared<TavrinBowState>(machine, "TavrinBowState");
    WeaponStates[WeaponType::Lance] = std::make_shared<TavrinMeleeState>(machine, "TavrinLanceState");
    WeaponStates[WeaponType::TwoHandAxe] = std::make_shared<TavrinAxeState>(machine, "TavrinTwoHandAxeState");
    WeaponStates[WeaponType::Sword] = std::make_shared<TavrinMeleeState>(machine, "TavrinSwordState");
    // The bare hand needs an entry of its own, since Hand() looks it up without a check.
    WeaponStates[WeaponType::None] = std::make_shared<TavrinBaseState>(machine, "TavrinNonWeaponState");
}
