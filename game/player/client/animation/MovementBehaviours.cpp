// The behaviours on the movement states of the player's animator graph.

#include "engine/animation/Animator.h"
#include "engine/netcode/NetworkAnimator.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/player/PlayerComponents.h"
#include "game/player/animation/AnimationEventStateBehaviour.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

namespace {

using Names = PlayerAnimationStateMachine;

/// A dodge has no timer: it lasts, and protects, for as long as this state does.
class DodgeBehaviour : public PlayerStateBehaviour {
    // Entry and exit mirror each other, so whatever is switched here must be switched back in
    // OnOwnerExit.
    void OnOwnerEnter(const StateInfo&) override {
        Player->CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::IMMORTAL, true);
        // Jump belongs to the movement group, not the combat one, so it needs its own call.
        Player->PlayerInputManager->ActiveJumpInput(false);
        // This blocks fire, the first four skills and the weapon action on both player maps;
        // aiming and movement stay as they were.
        Player->PlayerInputManager->SetCombatDisable();
    }

    void OnOwnerExit(const StateInfo&) override {
        // The movement machine's flag and the graph's parameter are cleared together, so the two
        // agree however the state ended.
        Player->MovementStateMachine->onDodge = false;
        Player->Animator->SetBool(Names::IsDodgeHashId, false);
        Player->CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::IMMORTAL, false);
        Player->PlayerInputManager->ActiveJumpInput(true);
        Player->PlayerInputManager->SetCombatEnable();
    }
};

// IsMoving is cleared on entry and again at each update, so a value written meanwhile by another
// part does not last through the fall.
class FallBehaviour : public PlayerStateBehaviour {
    void OnOwnerEnter(const StateInfo&) override { Player->Animator->SetBool(Names::MovingHashId, false); }

    void OnOwnerUpdate(const StateInfo&) override {
        // Refreshed at each update, so the graph learns of the touchdown while this state is still
        // playing.
        Player->Animator->SetBool(Names::OngroundHashId, Player->MovementStateMachine->IsGround());
        Player->Animator->SetBool(Names::MovingHashId, false);
    }
};

/// Plays the death of one who died on the way down.
class LandingBehaviour : public PlayerStateBehaviour {
    void OnOwnerUpdate(const StateInfo&) override { Player->Animator->SetBool(Names::MovingHashId, false); }

    void OnOwnerExit(const StateInfo&) override {
        if (!Player->PlayerCombat()->IsDie)
            return;
        // One who died and came down in water gets the drowning state, anyone else the ordinary
        // death.
        const int death = Player->MovementStateMachine->IsSwim() ? Names::DrownHashId : Names::DieHashId;
        Player->NetworkAnimator->CrossFadeInFixedTime(death, 0.1f, 0);
    }
};

/// Keeps the rider still while getting on or off.
class MountBehaviour : public PlayerStateBehaviour {
    // Covers crouch, dodge, jump, movement and sprint; looking and the ride action are not in that
    // group.
    void OnOwnerEnter(const StateInfo&) override { Player->PlayerInputManager->SetMovementInputDisable(); }
    void OnOwnerExit(const StateInfo&) override { Player->PlayerInputManager->SetMovementInputEnable(); }
};

// Adds nothing to its base; the separate type gives the registration below a name of its own.
class ClimbToTopBehaviour : public AnimationEventStateBehaviour {};

}  // namespace

REGISTER_STATE_BEHAVIOUR(DodgeBehaviour);
REGISTER_STATE_BEHAVIOUR(FallBehaviour);
REGISTER_STATE_BEHAVIOUR(LandingBehaviour);
REGISTER_STATE_BEHAVIOUR(MountBehaviour);
REGISTER_STATE_BEHAVIOUR(ClimbToTopBehaviour);
