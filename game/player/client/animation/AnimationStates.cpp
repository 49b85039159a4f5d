/*
 * Turns each movement state of the player into animator flags and blend values. A state sets its
 * flags on entering, moves the blend values a little at each `Blend`, and hands the flags over on
 * leaving. Idle, walk and run are sub-states, which run beneath a root state such as grounded or
 * riding. All of them write the same few parameters of one animator, so a state that leaves a flag
 * or a blend value alone does so because another state owns it at that time. The constructor at
 * the end registers them all.
 */
#include "engine/netcode/NetworkAnimator.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/client/animation/PlayerAnimationBaseState.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

namespace {

using enum PlayerMovementState;
using Names = PlayerAnimationStateMachine;
using Kind = PlayerAnimationBaseState::Kind;

/// Takes a blend value a tenth of the way to its target.
void Ease(Animator& animator, int parameter, float target) {
    // The step shrinks with the distance: from 0 towards 1 it gives 0.1, 0.19, 0.271, and comes
    // near the target without landing on it.
    animator.SetFloat(parameter, Lerp(animator.GetFloat(parameter), target, 0.1f));
}

/// Eases it towards 0, and gets there.
void Settle(Animator& animator, int parameter) {
    Ease(animator, parameter, 0);
    // The last hundredth is cut off, since easing alone would leave a remainder. From 1 this takes
    // 44 calls.
    if (std::abs(animator.GetFloat(parameter)) <= 0.01f)
        animator.SetFloat(parameter, 0);
}

// Goes down by a fixed tenth and lands exactly: 0.35, 0.25, 0.15, 0.05, 0.
void StepToZero(Animator& animator, int parameter) {
    animator.SetFloat(parameter, MoveTowards(animator.GetFloat(parameter), 0, 0.1f));
}

// Fixes the key and the kind by type, so that a state needs only to inherit this constructor to be
// built from a machine and its table.
template <PlayerMovementState Key, Kind StateKind>
class State : public PlayerAnimationBaseState {
public:
    State(PlayerAnimationStateMachine& machine, const Table& table)
        : PlayerAnimationBaseState(machine, table, Key, StateKind) {}
};

class PlayerAnimationIdleState : public State<IDLE, Kind::SubState> {
    using State::State;

    // During a fall the moving flag stays as it was.
    void OnEnter() override {
        if (!Movement().isFall)
            Graph().SetBool(Names::MovingHashId, false);
    }

    void Blend() override {
        // On a wall the blend values belong to the climb. In the saddle they do not: this keeps settling them after
        // the riding blend, so the rider's own forward blend stays low.
        if (Movement().isClimb)
            return;
        StepToZero(Graph(), Names::MoveXHashId);
        StepToZero(Graph(), Names::MoveZHashId);
    }
};

/// Walking or running.
template <PlayerMovementState Key>
class StrideState : public State<Key, Kind::SubState> {
    using State<Key, Kind::SubState>::State;

    void OnEnter() override {
        if (!this->Movement().isFall)
            this->Graph().SetBool(Names::MovingHashId, true);
    }

    // The base class depends on `Key`, so its members are found only through `this->`.
    void Blend() override {
        const PlayerMovementStateMachine& movement = this->Movement();
        const PlayerTavrinStateMachine& combat = *this->Player().TavrinStateMachine;
        Animator& graph = this->Graph();
        // A raised guard or an aimed bow holds the blends where they stood.
        if (this->Player().PlayerSyncVar->OnWeaponAction || movement.movementStateIndex != GROUNDED)
            return;
        // A swing stops the stride at once, with no easing, and leaves the moving flag alone.
        if (combat.onAttackState) {
            graph.SetFloat(Names::MoveXHashId, 0);
            graph.SetFloat(Names::MoveZHashId, 0);
            return;
        }
        // Held back by what stands in the way, it stands against it as it would on stopping.
        const bool moves = movement.isMoving && !movement.strideStopped && (Key == WALK || !combat.onFireInput);
        // On a wall the flag stays up even at a standstill, and the blend values are left to the
        // climb. The fire input holds back a run, but not a walk.
        graph.SetBool(Names::MovingHashId, moves || movement.isClimb);
        if (movement.isClimb)
            return;
        moves ? StepToZero(graph, Names::MoveXHashId) : Ease(graph, Names::MoveXHashId, 0);
        // The forward blend aims at 0.2 for a walk, 1 for a run and 0 at a stop. Easing leaves a
        // small remainder at a stop, which the idle state's fixed steps clear once it takes over.
        Ease(graph, Names::MoveZHashId, !moves ? 0 : Key == WALK ? 0.2f : 1);
    }

    // When a climb has begun, the flag is left up for it; the climb lowers it on its own way out.
    void ExitPlayerState() override {
        if (!this->Movement().isClimb)
            this->Graph().SetBool(Names::MovingHashId, false);
    }
};

using PlayerAnimationWalkState = StrideState<WALK>;
using PlayerAnimationRunState = StrideState<RUN>;

class PlayerAnimationGroundedState : public State<GROUNDED, Kind::RootWithSubState> {
    using State::State;

    // Needs no counterpart on leaving: jumping, falling and swimming each lower this flag as they
    // enter.
    void OnEnter() override { Graph().SetBool(Names::OngroundHashId, true); }
};

class PlayerAnimationJumpedState : public State<JUMP, Kind::RootWithSubState> {
    using State::State;

    void OnEnter() override {
        SetJumping(true);
        Player().NetworkAnimator->CrossFadeInFixedTime(Names::JumpHashId, 0.05f, 0);
    }
    // Follows the real ground contact, so the flag can rise again while the jump is still the
    // current state.
    void Blend() override { Graph().SetBool(Names::OngroundHashId, Movement().IsGround()); }
    void ExitPlayerState() override { SetJumping(false); }

    // The ground flag is the opposite of the other two. Leaving a jump therefore raises it
    // whatever comes next, and a fall that follows has to lower it again.
    void SetJumping(bool jumping) {
        Graph().SetBool(Names::OngroundHashId, !jumping);
        Graph().SetBool(Names::MovingHashId, jumping);
        Graph().SetBool(Names::IsJumpHashId, jumping);
    }
};

class PlayerAnimationFallState : public State<FALL, Kind::RootWithSubState> {
    using State::State;

    void OnEnter() override { SetFalling(true); }
    void Blend() override { Graph().SetBool(Names::OngroundHashId, Movement().IsGround()); }
    void ExitPlayerState() override { SetFalling(false); }

    void SetFalling(bool falling) {
        Graph().SetBool(Names::IsFallHashId, falling);
        Graph().SetBool(Names::OngroundHashId, !falling);
    }
};

class PlayerAnimationClimbState : public State<CLIMB, Kind::Root> {
    using State::State;

    void OnEnter() override {
        Graph().SetBool(Names::ClimbHashId, true);
        Graph().CrossFade(Names::ClimbTreeHashId, 0.1f);
    }

    // Three cases: going over the top, moving on the wall, and hanging still.
    void Blend() override {
        const Vec2 input = Movement().movementInput;
        // Any push beyond 0.01 counts as a full one with its sign kept: 0.3 becomes 1 and -0.5
        // becomes -1, while 0.005 passes unchanged.
        const auto fully = [](float axis) { return std::abs(axis) > 0.01f ? std::copysign(1.0f, axis) : axis; };
        if (Movement().isClimbToTop) {
            Graph().SetBool(Names::ClimbToTopHashId, true);
            Ease(Graph(), Names::MoveZHashId, input.y);
            // Going over the top has no downward blend: a negative value is put back to 0. So is a
            // very weak push from rest, as an input of 0.05 eases to only 0.005.
            if (Graph().GetFloat(Names::MoveZHashId) <= 0.01f)
                Graph().SetFloat(Names::MoveZHashId, 0);
        } else if (Movement().isMoving) {
            Graph().speed = 1;
            Ease(Graph(), Names::MoveXHashId, fully(input.x));
            Ease(Graph(), Names::MoveZHashId, fully(input.y));
        } else {
            Settle(Graph(), Names::MoveXHashId);
            Settle(Graph(), Names::MoveZHashId);
        }
    }

    void ExitPlayerState() override {
        // The speed belongs to the whole animator, so any other value would carry over into the
        // next state.
        Graph().speed = 1;
        for (const int flag : {Names::ClimbToTopHashId, Names::ClimbHashId, Names::MovingHashId})
            Graph().SetBool(flag, false);
        // Fades to idle whichever state comes next; that state's own flags and blends take it on
        // from there.
        Graph().CrossFade(Names::IdleHashId, 0.5f);
    }
};

class PlayerAnimationSwimState : public State<SWIM, Kind::Root> {
    using State::State;

    void OnEnter() override {
        Graph().SetBool(Names::SwimmingHashId, true);
        Graph().SetBool(Names::OngroundHashId, false);
    }

    void Blend() override {
        const bool moving = Movement().isMoving;
        Graph().SetBool(Names::SwimmoveHashId, moving);
        Graph().SetBool(Names::MovingHashId, moving);
        // Only the forward blend is driven here. At a stop it settles to exactly 0, rather than
        // keep a trace of the stroke.
        moving ? Ease(Graph(), Names::MoveZHashId, 0.7f) : Settle(Graph(), Names::MoveZHashId);
    }

    void ExitPlayerState() override {
        Graph().SetBool(Names::SwimmoveHashId, false);
        Graph().SetBool(Names::SwimmingHashId, false);
        Graph().SetBool(Names::OngroundHashId, true);
    }
};

/// `DodgeBehaviour` clears the flag.
class PlayerAnimationDodgeState : public State<DODGE, Kind::Root> {
    using State::State;

    void OnEnter() override { Graph().SetBool(Names::IsDodgeHashId, true); }
};

/// Drives the mount's animator too.
class PlayerAnimationRidingState : public State<RIDING, Kind::RootWithSubState> {
    using State::State;

    void OnEnter() override {
        Graph().SetBool(Names::OngroundHashId, true);
        Graph().SetBool(Names::IsRiding, true);
        // Looked up at each mounting, as the mount may be another one than last time. `mountingGO`
        // must be set before this state is entered, for `Blend` uses the animator without a check.
        mountAnimator = Movement().mountingGO->GetComponent<Animator>();
    }

    void Blend() override {
        const bool moving = Movement().isMoving;
        // Sprint held at a standstill does not count as running.
        const bool running = moving && Movement().onSprint;
        Animator& mount = *mountAnimator;
        // With the idle state beneath, the rider's value hardly builds up: from 0 an ease towards
        // 0.7 gives 0.07, and the idle step takes it back to 0.
        Ease(Graph(), Names::MoveZHashId, running ? 1 : moving ? 0.7f : 0);
        if (moving) {
            Ease(mount, Names::MoveXHashId, 1);
            // The mount has its own scale, half for its ordinary pace where the rider has 0.7. It
            // also settles to exactly 0 at a stop, as no idle state of this machine steps its
            // values down.
            Ease(mount, Names::MoveZHashId, running ? 1 : 0.5f);
        } else {
            Settle(mount, Names::MoveXHashId);
            Settle(mount, Names::MoveZHashId);
        }
        mount.SetBool(Names::MovingHashId, moving);
        mount.SetBool("IsRunning", running);
    }

    void ExitPlayerState() override { Graph().SetBool(Names::IsRiding, false); }

    Ref<Animator> mountAnimator;
};

}  // namespace

// A new state class has to be listed here too, since the classes are visible only within this
// file.
PlayerAnimationStateData::PlayerAnimationStateData(PlayerAnimationStateMachine& context) {
    Add<PlayerAnimationIdleState, PlayerAnimationWalkState, PlayerAnimationRunState, PlayerAnimationGroundedState,
        PlayerAnimationJumpedState, PlayerAnimationFallState, PlayerAnimationClimbState, PlayerAnimationSwimState,
        PlayerAnimationDodgeState, PlayerAnimationRidingState>(context);
}
