/*
 * Runs the local player's stances as three state objects that the player state machine switches
 * between. A request goes to the current stance, which may add a weapon animation or refuse it,
 * and then to the base, which runs the exit, stores the new stance and enters it. Entering writes
 * combatState, tells the server and sets the animator's integer. The ready stance can also turn
 * the body towards a close monster in a routine that runs over several frames, and the death
 * stance shuts off input until the player is revived.
 */
#include "game/combat/client/TavrinCombatBaseState.h"

#include "engine/animation/Animator.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/physics/CharacterController.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/QuickTurn.h"
#include "game/ui/client/HpBarIndicator.h"

namespace {

using Names = PlayerAnimationStateMachine;

// Bare hands have nothing to draw or hang, so no swap animation is played for them.
void MoveWeapon(const PlayerComponents& player, SwapAnimationOperation op) {
    if (player.WeaponManager->currentWeaponType != WeaponType::None)
        player.PlayerOutfit()->PlaySwitchWeapon(op);
}

// Turns the body one step each frame, with movement input off so that walking cannot work against
// the turn. The target is passed by value and stays valid across frames; it is a fixed point, so a
// monster that moves on is not followed.
Routine RoatePlayerFacingObject(PlayerTavrinStateMachine& machine, Vec3 target) {
    Object& body = machine.GetObject();
    machine.Player()->PlayerInputManager->SetMovementInputDisable();
    for (QuickTurn turn(body, target); turn.Step(body);)
        co_await NextFrame();
    // The player may have died during the turn. The death stance has switched input off by then,
    // and this must not hand movement back.
    if (machine.combatState != CombatState::DIE)
        machine.Player()->PlayerInputManager->SetMovementInputEnable();
}

class TavrinCombatIdleState final : public TavrinCombatBaseState {
public:
    explicit TavrinCombatIdleState(PlayerTavrinStateMachine& machine)
        : TavrinCombatBaseState(machine, CombatState::IDLE) {}

    void EnterState() override {
        Player().Animator->SetBool(Names::IsRoamingHashId, true);
        TavrinCombatBaseState::EnterState();
    }

    void ExitPlayerState() override { Player().Animator->SetBool(Names::IsRoamingHashId, false); }

    void SwitchCombatState(CombatState state) override {
        // The weapon is drawn only on the way to PREPARE; dying from the idle stance leaves it
        // where it hangs.
        if (state == CombatState::PREPARE)
            MoveWeapon(Player(), SwapAnimationOperation::Hold);
        TavrinCombatBaseState::SwitchCombatState(state);
    }
};

class TavrinCombatPrepareState final : public TavrinCombatBaseState {
public:
    explicit TavrinCombatPrepareState(PlayerTavrinStateMachine& machine)
        : TavrinCombatBaseState(machine, CombatState::PREPARE) {}

    void EnterState() override {
        Player().Animator->SetBool(Names::IsRoamingHashId, false);
        Player().Animator->SetBool(Names::IsPrepareHashId, true);
        TavrinCombatBaseState::EnterState();
    }

    void ExitPlayerState() override { Player().Animator->SetBool(Names::IsPrepareHashId, false); }

    void SwitchCombatState(CombatState state) override {
        // The counterpart of the draw in the idle stance. Dying from here does not put the weapon
        // away.
        if (state == CombatState::IDLE)
            MoveWeapon(Player(), SwapAnimationOperation::Hang);
        TavrinCombatBaseState::SwitchCombatState(state);
    }

    void NearestTargetCheck() override {
        std::vector<Vec3> enemies;
        for (const auto& [id, monster] : Player().PlayerCombat()->enemyNearby)
            if (monster)
                enemies.push_back(monster->Position());
        // The search for the minimum needs at least one element, so an empty list has to leave
        // here.
        if (enemies.empty())
            return;
        const Vec3 origin = Player().PlayerAttachpoint->NearestTargetCheckPoint->Position();
        const Vec3 nearest = std::ranges::min(enemies, {}, [&](Vec3 enemy) { return Distance(origin, enemy); });
        // Only the nearest monster counts, and only up to 6 units from the check point. With
        // monsters at 4 and 9 the player turns to the one at 4; with a single one at 7 nothing
        // happens.
        if (Distance(origin, nearest) <= FacingRange)
            StartFacingtarget(nearest);
    }

private:
    static constexpr float FacingRange = 6;

    void StartFacingtarget(Vec3 position) {
        // An unfinished turn is stopped first, or two routines would rotate the same body. It may
        // stop with movement still off, which the new routine gives back when it ends.
        _facingTargetCoroutine.Stop();
        _facingTargetCoroutine = RoatePlayerFacingObject(*_context, position);
    }

    Routine _facingTargetCoroutine;
};

class TavrinCombatDieState final : public TavrinCombatBaseState {
public:
    explicit TavrinCombatDieState(PlayerTavrinStateMachine& machine)
        : TavrinCombatBaseState(machine, CombatState::DIE) {}

    void EnterState() override {
        PlayerComponents& player = Player();
        player.Animator->SetBool(Names::IsDieHashId, true);
        TavrinCombatBaseState::EnterState();
        LogInfo("[Client] DieState Enter => IsDie:{}, DieState:{}", player.PlayerCombat()->IsDie.Get(),
                EnumName(_context->combatState));
        player.PlayerInputManager->SetInputDisable();
        player.HpBarIndicator->SetTarget(nullptr);
        player.DecreaseEquipmentDurability();
        // The movement state decides the clip: a player who dies while swimming drowns.
        const int clip = player.MovementStateMachine->IsSwim() ? Names::DrownHashId : Names::DieHashId;
        player.NetworkAnimator->CrossFadeInFixedTime(clip, 0.1f, 0);
    }

    // Gives back what the death took: input, the movement and combat flags and the character
    // controller. IsDie is cleared in the animator last, once the rest is in place.
    void ExitPlayerState() override {
        PlayerComponents& player = Player();
        player.Animator->SetBool(Names::IsForceRoamingHashId, true);
        player.PlayerInputManager->SetInputEnable();
        _context->ResetPlayerBoolData();
        player.MovementStateMachine->ResetMovementBoolData();
        player.CharacterController->SetEnabled(true);
        player.Animator->SetBool(Names::IsDieHashId, false);
    }

    /// Only a revival ends it: a player who got up before the death clip's end would never be offered one.
    void SwitchCombatState(CombatState state) override {
        // A request that comes while IsDie is still set is dropped, not kept for later, so whoever
        // revives the player must ask again once the flag is cleared.
        if (!Player().PlayerCombat()->IsDie)
            TavrinCombatBaseState::SwitchCombatState(state);
    }
};

}  // namespace

TavrinCombatBaseState::TavrinCombatBaseState(PlayerTavrinStateMachine& machine, CombatState value)
    : _context(machine), stateValue(value) {}

PlayerComponents& TavrinCombatBaseState::Player() const {
    return *_context->Player();
}

void TavrinCombatBaseState::EnterState() {
    _context->combatState = stateValue;
    Player().RPC->ChangeCombatState(stateValue);
    // The animator receives the enum's number, so its transitions depend on the numeric values of
    // CombatState.
    Player().Animator->SetInteger(Names::CombatState, static_cast<int>(stateValue));
}

void TavrinCombatBaseState::SwitchCombatState(CombatState state) {
    const std::optional<TavrinCombatStateData>& table = _context->combatStateData;
    if (!table)
        return;
    const auto next = table->CombatStates.Get(state);
    // The comparison uses combatState, which EnterState writes, so a stance has to be entered
    // through EnterState for repeated requests to be recognised.
    if (!next || state == _context->combatState)
        return;
    // The exit belongs to this object, so the call must be made on the stance that is current.
    ExitPlayerState();
    _context->currentCombatState = next;
    next->EnterState();
}

TavrinCombatStateData::TavrinCombatStateData(PlayerTavrinStateMachine& machine) {
    CombatStates[CombatState::IDLE] = std::make_shared<TavrinCombatIdleState>(machine);
    CombatStates[CombatState::PREPARE] = std::make_shared<TavrinCombatPrepareState>(machine);
    CombatStates[CombatState::DIE] = std::make_shared<TavrinCombatDieState>(machine);
}
