#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "engine/physics/TriggerListener.h"
#include "game/combat/SkillScriptable.h"

class PlayerComponents;

/// A networked object that a skill throws or places. It stops at the first enemy, and hurts each one that it touches.
class DamageableObject : public NetworkComponent, public TriggerListener {
public:
    enum class DamageType { Projectile, Hitscan };

    /// The thrower.
    Ref<PlayerComponents> Player;
    Ref<Object> PlayerObject;
    /// What it faces at the start, if anything.
    Ref<Object> Target;
    /// Where a `Hitscan` object is placed.
    Ref<Object> TargetPoint;
    DamageType Type = DamageType::Projectile;
    float Damage = 0;
    float Speed = 0;
    ::Element Element = ::Element::NONE;
    SkillEffectModifier Effect;

    /// Sets it going.
    void Initialize();

private:
    void OnTriggerEnter(Collider& other) override;
};
