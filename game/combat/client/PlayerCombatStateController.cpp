/*
 * Switches the local player between `PREPARE` and `IDLE` as monsters come and go. The trigger
 * callbacks keep `enemyNearby` in step with the living monsters inside, and a change to that list
 * starts one of two coroutines: one draws the weapon once the player is off the wall, the other
 * sheathes it after a delay. Both check the situation again before they switch, since it may have
 * changed while they waited.
 */
#include "game/combat/client/PlayerCombatStateController.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/CombatParameters.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

REGISTER_COMPONENT(PlayerCombatStateController);

void PlayerCombatStateController::LocalInitialized() {
    _combat = GetComponentInParents<PlayerCombatManagers>();
}

// `LocalInitialized` must have found `_combat` first, as it is used here without a test.
PlayerTavrinStateMachine& PlayerCombatStateController::Machine() const {
    return *_combat->Player()->TavrinStateMachine;
}

void PlayerCombatStateController::OnTriggerEnter(Collider& other) {
    const Ref<Monster_Base> monster = other.Layer() == _monsterLayer ? other.GetComponent<Monster_Base>() : nullptr;
    if (monster && monster->HPHolder()->Health() > 0)
        AddMonsterToNearbyEnemy(other.GetObject().Name(), monster);
}

void PlayerCombatStateController::OnTriggerStay(Collider& other) {
    const Ref<Monster_Base> monster = other.Layer() == _monsterLayer ? other.GetComponent<Monster_Base>() : nullptr;
    if (!monster || !_combat)
        return;
    const bool living = monster->HPHolder()->Health() > 0;
    // Acts only when the list disagrees with the monster's health: a living one not listed is
    // added, a dead one still listed is removed. Otherwise the step changes nothing.
    if (living != _combat->enemyNearby.contains(MonsterIdOf(other.GetObject().Name())))
        living ? AddMonsterToNearbyEnemy(other.GetObject().Name(), monster)
               : RemoveMonsterFromNearbyEnemy(other.GetObject().Name());
}

void PlayerCombatStateController::OnTriggerExit(Collider& other) {
    if (other.Layer() == _monsterLayer && other.GetComponent<Monster_Base>())
        RemoveMonsterFromNearbyEnemy(other.GetObject().Name());
}

void PlayerCombatStateController::AddMonsterToNearbyEnemy(const std::string& name, Ref<Monster_Base> monster) {
    // `TryAdd` succeeds only for an id not yet listed, so a monster reported again does not ask
    // for the weapon a second time.
    if (_combat && _combat->enemyNearby.TryAdd(MonsterIdOf(name), monster))
        EnterPrepareState();
}

void PlayerCombatStateController::RemoveMonsterFromNearbyEnemy(const std::string& name) {
    if (_combat && _combat->enemyNearby.erase(MonsterIdOf(name)) && !_combat->IsInDangerArea())
        EnterIdleState();
}

void PlayerCombatStateController::ForgetNearbyEnemies() {
    // Clears the list without starting the sheathing countdown, unlike removing monsters one by
    // one.
    if (_combat)
        _combat->enemyNearby.clear();
}

void PlayerCombatStateController::EnterPrepareState() {
    // A player already in `PREPARE` returns before any countdown is cancelled;
    // `DelayEnterIdleState` then ends by itself when it sees the danger.
    if (Machine().combatState == CombatState::PREPARE || _enterDangerStateCoroutine.IsRunning())
        return;
    CancelEnterIdleState();
    _enterDangerStateCoroutine = StartEnterPrepareState();
}

Routine PlayerCombatStateController::StartEnterPrepareState() {
    while (_combat->Player()->MovementStateMachine->movementStateIndex == PlayerMovementState::CLIMB)
        co_await NextFrame();
    // The climb may have lasted long enough for the monsters to leave or the player to die, so
    // both are checked afresh.
    if (_combat->IsInDangerArea() && !_combat->IsDie)
        Machine().SwitchCombatState(CombatState::PREPARE);
}

void PlayerCombatStateController::EnterIdleState(float time) {
    // A countdown already running keeps its own end, and the new `time` is ignored. Two seconds
    // into a three-second wait, this call leaves one second to go, while `ReDelayEnterIdleState`
    // starts three new ones.
    if (Machine().combatState != CombatState::IDLE && !_exitDangerStateCouroutine.IsRunning())
        _exitDangerStateCouroutine = DelayEnterIdleState(time);
}

void PlayerCombatStateController::ReDelayEnterIdleState() {
    CancelEnterIdleState();
    EnterIdleState();
}

Routine PlayerCombatStateController::DelayEnterIdleState(float time) {
    for (const double end = Time().now + time; Time().now < end;) {
        // An attack or a danger ends the countdown for good rather than pausing it, so a later
        // `EnterIdleState` call has to start another.
        if (_combat->Player()->Animator->GetBool(CombatParameters::IsNormalAttack) || _combat->IsInDangerArea())
            co_return;
        co_await NextFrame();
    }
    Machine().SwitchCombatState(CombatState::IDLE);
}
