/*
 * Hashes the names of shared animator parameters at compile time, so code can address them by
 * number; a string that differs from the animator's own spelling hashes to another parameter.
 */
#pragma once

#include "engine/animation/AnimatorName.h"
#include "game/core/Engine.h"

/// The animator parameters that monsters, companions and town walkers have in common.
class AnimationHash : public Component {
public:
    static constexpr int Moving = StringToHash("Moving");
    static constexpr int Attack = StringToHash("Attack");
    static constexpr int Dead = StringToHash("Dead");
    static constexpr int InBattle = StringToHash("InBattle");
    static constexpr int TakeHit = StringToHash("TakeHit");
    static constexpr int Stun = StringToHash("Stun");
    static constexpr int Idle = StringToHash("Idle");
    static constexpr int Reset = StringToHash("Reset");
    // An integer, unlike `Attack`, which is a trigger: 0 while no skill plays, otherwise the
    // skill's index plus one.
    static constexpr int Skill = StringToHash("Skill");
    static constexpr int Dodge = StringToHash("Dodge");
    static constexpr int Combo = StringToHash("Combo");
    FIELDS()
};
