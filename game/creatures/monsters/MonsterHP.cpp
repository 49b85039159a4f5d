/*
 * Keeps a monster's health and shield on the server and redraws them on clients. TakeDamage
 * reduces a blow and queues it, and DamageBufferCheck, run by the monster's OnDamage event, takes
 * it from the shield first, then from health, and calls Dead at zero. SetUPHP has to come first,
 * as it sets the maximum and adds that listener. Exhausted monsters heal in a routine that lasts
 * until is_exhausted is cleared.
 */
#include "game/creatures/monsters/MonsterHP.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/creatures/monsters/Monster_Base.h"

REGISTER_COMPONENT(MonsterHP);

MonsterHP::MonsterHP()
    : max_hp(this),
      hp(this, 0, &MonsterHP::UpdateUIHP),
      shield(this, 0, &MonsterHP::UpdateUIShield),
      monster_Base(this) {}

void MonsterHP::SetHealth(float value) {
    // std::clamp needs an upper bound no lower than the lower one, so a negative maximum is
    // treated as 0.
    hp = std::clamp(value, 0.0f, std::max(max_hp.Get(), 0.0f));
}

void MonsterHP::SetShield(float value) {
    // There is no lower bound on purpose of the damage code, which reads the overshoot from a
    // negative shield.
    shield = std::min(value, max_hp.Get());
}

void MonsterHP::SetupBase(Monster_Base& monster) {
    // A monster on another object is ignored.
    if (&monster.GetObject() == &GetObject())
        monster_Base = Ref(monster);
}

void MonsterHP::SetUPHP(Monster_Base& monster) {
    SetupBase(monster);
    // Blows still queued from before must not hurt the freshly set up monster.
    damage_buffer = {};
    // The maximum is set before the health, because SetHealth clamps to it.
    max_hp = monster.MaxHp();
    SetHealth(max_hp);
    RegenRate = monster.base_data->hp_regen_rate;
    monster.OnDamage.Add(this, &MonsterHP::DamageBufferCheck);
    monster.UI()->UpdateEnemyHealth(1);
}

void MonsterHP::TakeDamage(float damageAmount, bool isElement) {
    if (IsClient() || invincible || hp <= 0)
        return;
    const float protection = isElement ? monster_Base->Elem_Res() : monster_Base->Def();
    // With a scaling factor of 0.01 and a protection of 100 the divisor is 2, so 50 becomes 25.
    // Without protection the damage stays whole.
    damage_buffer.push(damageAmount / (monster_Base->DefScalingfactor * protection + 1));
    CheckRegen();
}

void MonsterHP::DamageBufferCheck() {
    if (invincible || hp <= 0)
        return;
    while (!damage_buffer.empty()) {
        // Written so that a NaN counts as nothing too.
        float damage = damage_buffer.front() > 0 ? damage_buffer.front() : 0;
        damage_buffer.pop();
        // A shield of 10 hit for 25 drops to -15, so it breaks and the remaining 15 goes to
        // health.
        if (shield > 0) {
            SetShield(shield - damage);
            if (shield > 0)
                return;
            OnShieldBreak.Raise();
            damage = std::abs(shield.Get());
        }
        SetHealth(hp - damage);
        if (hp <= 0)
            return monster_Base->Dead();
    }
}

void MonsterHP::GainShield(float amount) {
    // Shields do not add up: a gain of 20 on a shield of 30 changes nothing, while a gain of 50
    // raises it to 50.
    if (amount > shield)
        SetShield(amount);
}

void MonsterHP::StartRegen() {
    // Only one healing routine runs at a time.
    if (IsServer() && monster_Base.Get() && !regen_routine.IsRunning() && GetObject().IsActive())
        regen_routine = RegenHP();
}

void MonsterHP::CheckRegen() {
    // A hit interrupts healing only if the monster is not exhausted.
    if (monster_Base.Get() && !monster_Base->is_exhausted)
        regen_routine.Stop();
}

void MonsterHP::Regen() {
    // Each pass restores a quarter of the maximum. From 0 of 200, the fourth pass reaches 200,
    // which is above the 198 that ends the exhaustion.
    SetHealth(hp + 0.25f * max_hp);
    if (hp >= 0.99f * max_hp)
        monster_Base->is_exhausted = false;
}

Routine MonsterHP::RegenHP() {
    // The flag is read before each pass, so clearing it elsewhere, as Dead does, also ends the
    // healing.
    while (monster_Base->is_exhausted) {
        Regen();
        co_await Delay(1);
    }
}

void MonsterHP::UpdateUIHP(float, float now, bool asServer) {
    if (asServer)
        return;
    const auto monster = GetComponent<Monster_Base>();
    const float healthLeft = now / monster->MaxHp();
    monster->UI()->UpdateEnemyHealth(Clamp01(healthLeft));
    // An empty bar over a carcass names no foe: the plate goes with the last wound and comes back with the health.
    monster->SetUIActive(healthLeft > 0 && !monster->isInvisible);
    // Players walk through a corpse. One who was away when it came back to life may next see it wounded.
    monster->Monster()->MonsterCollider->SetTrigger(healthLeft <= 0);
}

void MonsterHP::UpdateUIShield(float, float now, bool asServer) {
    // A broken shield can be negative, and Clamp01 shows that as an empty bar.
    if (!asServer)
        GetComponent<Monster_Base>()->UI()->UpdateEnemyShield(Clamp01(now / max_hp));
}
