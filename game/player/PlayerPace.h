#pragma once

#include <algorithm>

#include "engine/physics/Physics.h"

/// The paces of a player's movement, in metres a second, as the character's movement speed sets them. The owner
/// moves by them, and the server bounds what the owner reports by the fastest of them.
namespace PlayerPace {

/// On foot, when the character's stat gives none.
inline constexpr float DefaultSpeed = 3;
inline constexpr float SprintShare = 1.5f;
inline constexpr float DodgeShare = 1.4f;
/// Sprinting in the water.
inline constexpr float SwimSprintShare = 2;
/// A horse at full gallop, as its clip at "moveZ" 1 shows it, under a rider of the default speed; a faster rider
/// pushes it on in proportion.
inline constexpr float GallopSpeed = 9;
/// The developers' quick walk, whatever the stat.
inline constexpr float SpeedterSpeed = 20;
/// A fall pulls this many times as hard as gravity does.
inline constexpr float FallingGravity = 2;
/// A falling character goes by its velocity this many times in each physics step: once as gravity speeds it, and
/// the rest so that a fall looks as quick as it should.
inline constexpr float FallMovesPerStep = 3;

/// Metres a second that a fall adds to its pace each second.
inline float FallAcceleration() {
    return -engine::Physics::Gravity.y * FallingGravity * FallMovesPerStep;
}

inline float BaseSpeed(float stat) {
    return stat == 0 ? DefaultSpeed : stat;
}

/// The fastest that any way of moving carries a character of that stat over the ground.
inline float Fastest(float stat, bool speedter) {
    const float base = BaseSpeed(stat);
    const float fastest =
        std::max({SprintShare * base, DodgeShare * base, SwimSprintShare * base, GallopSpeed * base / DefaultSpeed});
    return speedter ? std::max(fastest, SpeedterSpeed) : fastest;
}

}  // namespace PlayerPace
