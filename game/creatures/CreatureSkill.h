#pragma once

#include "game/core/Engine.h"

/// What the skills of monsters and of companions share. A creature works on its own copy of the asset,
/// so cooldowns are its own.
class CreatureSkill : public Asset {
public:
    int SkillSoundID = 0;
    float Cooldown = 10;
    /// Multiplies the creature's attack.
    float SkillFactor = 1;
    FIELDS(SkillSoundID, Cooldown, SkillFactor)

    /// The game time of the last use.
    double UseTime = 0;

    void UseSkill() { UseTime = Time().now; }
    bool CanUseSkill() const { return UseTime + Cooldown < Time().now; }
    void ResetCooldown() { UseTime = -Cooldown; }
};
