#pragma once

#include "game/combat/WeaponType.h"
#include "game/player/PlayerElements.h"

enum class Equipable_type;

/// Knows the kind of the owner's main weapon, and tells the animator and the weapon states when it changes.
class WeaponManager : public PlayerElements {
public:
    WeaponType currentWeaponType = WeaponType::None;

    /// An empty id is bare hands.
    void CheckEquipedWeaponType(const std::string& weaponId, const std::string& oldweaponId = {});

    /// `Hand` for an empty id, and for anything that is not equipment.
    static Equipable_type EquipableTypeOf(const std::string& modelId);
};
