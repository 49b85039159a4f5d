#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

class Monster_Base;

/// Anything that a player's hit can damage: a monster, or a weak spot on one.
class IMonster {
public:
    virtual ~IMonster() = default;

    /// The monster that takes the hit.
    virtual Ref<Monster_Base> Enemy() = 0;
    /// Acts on the server only. An elemental hit is reduced by resistance instead of defence.
    virtual void TakeDamage(float damageAmount, const Connection& attacker, float poise_damage, bool IsDot,
                            bool isElement) = 0;
};
