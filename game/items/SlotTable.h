#pragma once

#include "game/items/ItemIdentifier.h"
#include "game/player/EquipmentSlots.h"

/// What a character has equipped, by slot number; the server's and the owner's change in the same way.
using SlotTable = OrderedMap<int, ItemPtr>;

inline std::optional<int> SlotHolding(const SlotTable& slots, const std::string& guid) {
    for (const auto& [slot, entry] : slots)
        if (entry->itemGUID == guid)
            return slot;
    return std::nullopt;
}

/// No entry empties the slot.
inline void FillSlot(SlotTable& slots, int slot, ItemPtr entry) {
    if (entry)
        slots[slot] = std::move(entry);
    else
        slots.erase(slot);
}

inline void SwapWeaponSlots(SlotTable& slots) {
    const ItemPtr main = slots.Get(EquipmentSlots::MainWeapon);
    FillSlot(slots, EquipmentSlots::MainWeapon, slots.Get(EquipmentSlots::SubWeapon));
    FillSlot(slots, EquipmentSlots::SubWeapon, main);
}
