#pragma once

#include "game/core/Engine.h"

enum class LandMarkType { Npc, Dungeoun, City, Bonfire };

/// A fixed place of the world map: a bonfire, or a town character shown together with one.
class Map_Scriptable : public Asset {
public:
    std::string LandMarkID;
    std::string LandMarkName;
    std::string LandMarkDescription;
    /// The map sheet that shows it.
    int NumOfMap = 1;
    LandMarkType landMarkType = LandMarkType::Npc;
    bool IsTeleport = false;
    /// Where a teleport or a revival lands.
    Vec3 Position{0};
    /// The icons that appear when this one is unlocked.
    std::vector<std::string> NpcInCity;

    FIELDS(LandMarkID, LandMarkName, LandMarkDescription, NumOfMap, landMarkType, IsTeleport, Position, NpcInCity)
};

/// The objects of a landmark are named by its id, an underscore and any suffix.
inline std::string LandMarkIdOf(const std::string& objectName) {
    return objectName.substr(0, objectName.find('_'));
}

/// Bonfires are numbered from 1.
inline std::string BonfireId(int number) {
    return fmt::format("H{:04}", number);
}
