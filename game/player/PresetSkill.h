#pragma once

#include "game/combat/WeaponType.h"
#include "game/core/Engine.h"

/// The skills placed in the slots, numbered 1 to 4, for one kind of weapon.
struct PresetSkill {
    static constexpr int SlotCount = 4;

    explicit PresetSkill(WeaponType weapon = WeaponType::None) : preset_name(weapon) {}
    /// Entry i goes to slot i + 1; an empty id leaves its slot free.
    PresetSkill(WeaponType weapon, const std::vector<Text>& skills) : preset_name(weapon) {
        for (int i = 0; i < SlotCount && i < std::ssize(skills); ++i)
            if (!skills[i].empty())
                skillInPreset[i + 1] = skills[i];
    }

    /// 0 if no slot holds the skill.
    int SlotOf(std::string_view skillId) const {
        for (const auto& [slot, held] : skillInPreset)
            if (held == skillId)
                return slot;
        return 0;
    }

    WeaponType preset_name;
    OrderedMap<int, Text> skillInPreset;
};
