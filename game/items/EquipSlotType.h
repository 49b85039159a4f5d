/*
 * Numbers the places where a character carries gear, and lists the backend's names for the first
 * ten of them, from `Weapon` at 0 to `Access2` at 9.
 */
#pragma once

#include <array>
#include <string_view>

#include "game/player/EquipmentSlots.h"

// `Equipable_ScriptableObject::TargetSlot` finds an armour type's slot here by its name, so `Helm`
// goes to 2; the two enums must keep the same names.
enum class EquipSlotType {
    None = -1,
    Weapon,
    Weapon2,
    Helm,
    Cuirass,
    Gauntlets,
    Cuisses,
    Greaves,
    Veil,
    Access1,
    Access2,
    Potion1,
    Potion2
};

/// What the backend calls each slot, by number.
inline constexpr std::array<std::string_view, 10> StoredSlotNames{"left_weapon", "right_weapon", "helmet",  "cuirass",
                                                                  "gauntlet",    "cuisess",      "greaves", "viel",
                                                                  "accessory1",  "accessory2"};
