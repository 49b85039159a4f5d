#pragma once

#include "engine/animation/AnimatorName.h"

/// What attacks, aiming and skills need to know of the player's animator graph.
namespace CombatParameters {

inline constexpr int SkillLayer = 1;

inline constexpr engine::AnimatorName IsNormalAttack = "IsNormalAttack";
inline constexpr engine::AnimatorName IsCombo = "IsCombo";
inline constexpr engine::AnimatorName IsAiming = "IsAiming";
inline constexpr engine::AnimatorName IsCharging = "IsCharging";
inline constexpr engine::AnimatorName IsShooting = "IsShooting";
inline constexpr engine::AnimatorName IsOnWeaponAction = "IsOnWeaponAction";

}  // namespace CombatParameters
