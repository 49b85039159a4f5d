#pragma once

#include <queue>

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/SyncVar.h"
#include "game/core/Engine.h"
#include "game/creatures/Operation.h"

class Monster_Base;

/// A monster's health and shield. Hits are reduced by its defence, queued, and taken from the shield first;
/// health comes back only while the monster is exhausted.
class MonsterHP : public NetworkComponent {
public:
    MonsterHP();

    bool invincible = false;
    FIELDS(invincible)

    float RegenRate = 0;
    Event<> OnShieldBreak;

    float MaxHealth() const { return max_hp; }
    float Health() const { return hp; }
    /// Negative after a break, by the amount that went through.
    float Shield() const { return shield; }
    void SetHealth(float value);
    void SetShield(float value);
    float GetHPPct() const { return max_hp > 0 ? hp / max_hp : 0; }
    bool HPCheck(float pct, Operation op) const { return CompareHealth(hp, max_hp, pct, op); }

    /// Full health for the monster's present level.
    void SetUPHP(Monster_Base& monster);
    void SetupBase(Monster_Base& monster);
    /// Only queues the hit; the monster's `OnDamage` applies it.
    void TakeDamage(float damageAmount, bool isElement);
    void DamageBufferCheck();
    /// Shields do not add up: the larger one holds.
    void GainShield(float amount);

    void StartRegen();
    /// Ends the regeneration unless the monster is exhausted.
    void CheckRegen();
    void Regen();

private:
    Routine RegenHP();
    void UpdateUIHP(float before, float now, bool asServer);
    void UpdateUIShield(float before, float now, bool asServer);

    SyncVar<float> max_hp, hp, shield;
    SyncVar<Ref<Monster_Base>> monster_Base;
    Routine regen_routine;
    std::queue<float> damage_buffer;
};
