#pragma once

/// The numbers of the slots that a character wears items in.
namespace EquipmentSlots {

inline constexpr int MainWeapon = 0;
inline constexpr int SubWeapon = 1;
inline constexpr int FirstQuickSlot = 8;
inline constexpr int SecondQuickSlot = 9;
inline constexpr int Count = 11;

constexpr bool Exists(int slot) {
    return slot >= 0 && slot < Count;
}
constexpr bool IsWeapon(int slot) {
    return slot == MainWeapon || slot == SubWeapon;
}
constexpr bool IsQuickSlot(int slot) {
    return slot == FirstQuickSlot || slot == SecondQuickSlot;
}
/// The second weapon is only carried.
constexpr bool GivesBonuses(int slot) {
    return slot != SubWeapon && slot >= 0 && slot < FirstQuickSlot;
}

}  // namespace EquipmentSlots
