// The behaviours on the fighting states of the player's animator graph. They open and close attack input at the
// right moments, and consume a press: the first toggle closes the input, and only the second clears the press.

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/CombatParameters.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"
#include "game/player/animation/AnimationEventStateBehaviour.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

namespace {

using namespace CombatParameters;

class CombatBehaviour : public AnimationEventStateBehaviour {
protected:
    PlayerTavrinStateMachine& Machine() const { return *Player->TavrinStateMachine; }
    bool HoldsBow() const { return Player->WeaponManager->currentWeaponType == WeaponType::Bow; }
    void Set(AnimatorName parameter, bool value) const { Player->Animator->SetBool(parameter, value); }

    /// No attack is under way: the player may move, jump, swap weapons and strike again.
    void HandBackControl() const {
        Machine().onAttackState = false;
        Machine().SetCanReceiveFireInput(true);
        Machine().AllowWalkingAndJumping(true);
        InventoryManager::Instance()->IsCanSwapWeapon = true;
        Set(IsShooting, false);
    }
};

/// Moving about with the weapon sheathed.
class RoamingBehaviour final : public CombatBehaviour {
    void OnOwnerEnter(const StateInfo&) override {
        Machine().onSkill = false;
        HandBackControl();
        Set(PlayerAnimationStateMachine::IsForceRoamingHashId, false);
        Set(IsNormalAttack, false);
        Set(IsCombo, false);
    }

    void OnOwnerUpdate(const StateInfo&) override {
        if (!Machine().onFireInput)
            return;
        if (!HoldsBow()) {
            if (!Player->MovementStateMachine->IsGround())
                Set(IsNormalAttack, true);
            Machine().SwitchCombatState(CombatState::PREPARE);
        }
        Machine().CanReceiveAttackInput();
    }
};

/// Ready to fight, between attacks.
class IdleComboBehaviour final : public CombatBehaviour {
    void OnOwnerEnter(const StateInfo&) override {
        const PlayerTavrinStateMachine& machine = Machine();
        if (!Player->PlayerCombat()->IsInDangerArea() && !machine.onSkill && !machine.isAiming &&
            machine.combatState != CombatState::DIE)
            PlayerCombatStateController::Instance()->EnterIdleState();
        HandBackControl();
    }

    void OnOwnerUpdate(const StateInfo&) override {
        if (!Machine().onFireInput)
            return;
        if (!HoldsBow())
            Set(IsNormalAttack, true);
        Machine().CanReceiveAttackInput();
    }

    void OnOwnerExit(const StateInfo&) override {
        if (Machine().combatState == CombatState::IDLE)
            return;
        InventoryManager::Instance()->IsCanSwapWeapon = false;
        Player->PlayerInputManager->ActiveJumpInput(false);
    }
};

/// One swing, during which a press asks for the next.
class ComboBehaviour final : public CombatBehaviour {
public:
    bool IsEndCombo = false;
    FIELDS_WITH_BASE(CombatBehaviour, IsEndCombo)

private:
    void OnOwnerEnter(const StateInfo&) override {
        PlayerCombatStateController::Instance()->CancelEnterIdleState();
        // The press that started this swing has had only its first toggle, and must not ask for another swing.
        if (!Machine().CanReceiveFireInput())
            Machine().onFireInput = false;
        Machine().SetCanReceiveFireInput(true);
        Set(IsNormalAttack, false);
        Set(IsCombo, false);
    }

    /// A swing that is fading out leaves a press to the one fading in: the next has already cleared the request
    /// for a swing, and a request set again now would carry on past the end of the combo.
    void OnOwnerUpdate(const StateInfo& state) override {
        if (IsEndCombo || !Machine().onFireInput || Player->Animator->TargetState().hash != state.hash)
            return;
        Machine().onAttackState = true;
        Set(IsNormalAttack, true);
        Machine().CanReceiveAttackInput();
    }
};

/// The end of a combo, which swallows presses.
class EndComboBehaviour final : public CombatBehaviour {
    void OnOwnerEnter(const StateInfo&) override { Set(IsNormalAttack, false); }

    /// A press swallowed as the swing fades out gets no swing, and the state fading in has already handed back the
    /// feet, which the press took: they are given back again rather than held until the next click.
    void OnOwnerUpdate(const StateInfo& state) override {
        PlayerTavrinStateMachine& machine = Machine();
        if (machine.onFireInput && Player->Animator->TargetState().hash != state.hash)
            machine.onAttackState = false;
        machine.onFireInput = false;
    }

    void OnOwnerExit(const StateInfo&) override {
        Machine().onFireInput = false;
        Player->PlayerInputManager->ActiveJumpInput(true);
    }
};

class AimingBehaviour final : public CombatBehaviour {
    void OnOwnerEnter(const StateInfo&) override { Set(IsShooting, false); }

    void OnOwnerUpdate(const StateInfo&) override {
        if (!Machine().onFireInput)
            return;
        Set(IsShooting, true);
        Machine().CanReceiveAttackInput();
    }
};

class SkillBehaviour final : public CombatBehaviour {
public:
    /// Its hits use the rig's wide attack box, until the skill is reset.
    bool strikesAllRound = false;
    FIELDS_WITH_BASE(CombatBehaviour, strikesAllRound)

private:
    void OnOwnerEnter(const StateInfo&) override {
        Player->PlayerAttachpoint->SwitchAttackPoint(strikesAllRound ? 0 : 1);
    }

    /// A clip that is cut short never raises its own reset. One that fades into the next skill must leave that alone.
    void OnOwnerExit(const StateInfo&) override {
        PlayerTavrinStateMachine& machine = Machine();
        if (machine.onSkill &&
            !Player->Animator->TargetState(SkillLayer).IsName(machine.currentUseSkill->skillAnimName))
            machine.ResetSkill();
    }
};

/// The raised guard.
class WeaponActionBehaviour final : public CombatBehaviour {
    /// After a short tap the state begins with the button already up, and nothing would lower the guard again.
    void OnOwnerEnter(const StateInfo&) override {
        if (Machine().holdsWeaponAction)
            Player->CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::WEAPON_ACTION, true);
    }
};

}  // namespace

REGISTER_STATE_BEHAVIOUR(RoamingBehaviour);
REGISTER_STATE_BEHAVIOUR(IdleComboBehaviour);
REGISTER_STATE_BEHAVIOUR(ComboBehaviour);
REGISTER_STATE_BEHAVIOUR(EndComboBehaviour);
REGISTER_STATE_BEHAVIOUR(AimingBehaviour);
REGISTER_STATE_BEHAVIOUR(SkillBehaviour);
REGISTER_STATE_BEHAVIOUR(WeaponActionBehaviour);
