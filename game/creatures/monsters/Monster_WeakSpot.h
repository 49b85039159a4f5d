#pragma once

#include "game/creatures/monsters/IMonster.h"

/// A hit zone below a monster that multiplies the damage it passes on.
class Monster_WeakSpot : public Component, public IMonster {
public:
    float multiplier = 1.5f;
    FIELDS(multiplier)

    Ref<Monster_Base> Enemy() override { return monster_Base; }
    void TakeDamage(float damageAmount, const Connection& attacker, float poise_damage, bool IsDot,
                    bool isDirect) override;

private:
    void OnCreate() override;

    Ref<Monster_Base> monster_Base;
};
