#pragma once

#include <array>
#include <string_view>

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

// Slot tables and remote calls name a slot by its number.
inline constexpr int MainWeaponSlot = int(EquipSlotType::Weapon);
inline constexpr int SubWeaponSlot = int(EquipSlotType::Weapon2);
inline constexpr int FirstQuickSlot = int(EquipSlotType::Access1);
inline constexpr int SecondQuickSlot = int(EquipSlotType::Access2);

constexpr bool IsQuickSlot(int slot) {
    return slot == FirstQuickSlot || slot == SecondQuickSlot;
}

/// What the backend calls each slot, by number.
inline constexpr std::array<std::string_view, 10> StoredSlotNames{"left_weapon", "right_weapon", "helmet",  "cuirass",
                                                                  "gauntlet",    "cuisess",      "greaves", "viel",
                                                                  "accessory1",  "accessory2"};
