#pragma once

#include "engine/base/Random.h"
#include "game/core/Engine.h"

/// The fields and the draw of a task that uses one of a creature's skills.
struct SkillChoice {
    int MinSkillIndex = 0, MaxSkillIndex = 0;
    /// In per cent. The draw is from 0 to 100, so 0 still tries once in 101 times.
    int UseChance = 100;
    FIELDS(MinSkillIndex, MaxSkillIndex, UseChance)

    /// Draws a skill and, if it is to be used and ready, starts its cooldown and gives its index.
    std::optional<int> TakeSkill(const auto& skills) const {
        const int chance = Random().Range(0, 101);
        const int index = Random().Range(MinSkillIndex, MaxSkillIndex + 1);
        if (index >= int(skills.size()) || UseChance < chance || !skills[index]->CanUseSkill())
            return std::nullopt;
        skills[index]->UseSkill();
        return index;
    }
};
