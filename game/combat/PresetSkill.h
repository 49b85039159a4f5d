#pragma once

#include "game/combat/WeaponType.h"
#include "game/core/Engine.h"

/// The skills that a character has put into the four slots for one type of weapon.
struct PresetSkill {
    static constexpr int SlotCount = 4;

    WeaponType preset_name = WeaponType::None;
    /// Skill ids by slot, from 1. An empty slot has no entry.
    OrderedMap<int, Text> skillInPreset;
};
