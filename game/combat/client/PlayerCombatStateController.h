#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Singleton.h"

class Monster_Base;
class PlayerCombatManagers;
class PlayerTavrinStateMachine;

/// A trigger round the local player. It has the weapon drawn when a living monster comes near, and sheathed
/// a few seconds after the last one has gone.
class PlayerCombatStateController : public Singleton<PlayerCombatStateController>, public TriggerListener {
public:
    static constexpr float SheatheDelay = 3;

    int _monsterLayer = 14;
    FIELDS(_monsterLayer)

    void LocalInitialized();

    /// Returns to `IDLE` after that many seconds, unless an attack or a monster comes first.
    void EnterIdleState(float time = SheatheDelay);
    void CancelEnterIdleState() { _exitDangerStateCouroutine.Stop(); }
    void ReDelayEnterIdleState();
    void EnterPrepareState();

    // Both take the name of the monster's object.
    void AddMonsterToNearbyEnemy(const std::string& name, Ref<Monster_Base> monster);
    void RemoveMonsterFromNearbyEnemy(const std::string& name);
    /// For a player who has been moved and put back to `IDLE`: those that still stand within the trigger come near
    /// anew in its next step, and have the weapon drawn for them, as though the player had walked up.
    void ForgetNearbyEnemies();

private:
    void OnTriggerEnter(Collider& other) override;
    /// A monster that comes back to life inside the trigger never enters it, and one that dies in it stays: both
    /// are seen to as they stand.
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    PlayerTavrinStateMachine& Machine() const;
    Routine StartEnterPrepareState();
    Routine DelayEnterIdleState(float time);

    Ref<PlayerCombatManagers> _combat;
    Routine _enterDangerStateCoroutine;
    Routine _exitDangerStateCouroutine;
};
