#pragma once

#include "engine/base/Math.h"

/// What the code knows of the tutorial quest, which every new character is given.
namespace Tutorial {

inline constexpr const char* QuestId = "MQT";
inline constexpr const char* ChestId = "ChestMQT";
/// The collection id that opening the chest reports, and the one item in it.
inline constexpr const char* ChestOpenedId = "IC";
inline constexpr const char* ChestItemId = "WB0101";

/// The steps at which something besides the quest itself happens.
enum Step { Walk = 0, Greet = 1, OpenChest = 2, TakeWeapon = 3, Equip = 4, Fight = 5, Teleport = 11 };
/// The glade's arch, whose crossing begins the teleport step and which sends on whoever walks into it while the step
/// lasts.
inline constexpr const char* Arch = "IA_Arch";
/// Where the cutscene of the teleport step sets the player down.
inline const engine::Vec3 TeleportPlace{640, 30, 717};
/// The heading that it sets them down on, whichever way they walked through the arch: up the street, with the gate's
/// guard, who speaks next, a few strides before them.
inline constexpr float TeleportHeading = 27;

}  // namespace Tutorial
