#pragma once

#include <map>

#include "game/core/Singleton.h"

/// Knows the landmark icons of the scene, and the bonfire that is being discovered.
class BonefireManager : public Singleton<BonefireManager> {
public:
    std::vector<Ref<Object>> AllIconInMap;
    FIELDS(AllIconInMap)

    /// By landmark id.
    std::map<std::string, Ref<Object>> Generated_All_Icon;
    std::string currentBonfireId;

    /// Files each icon under its landmark, here and on the map's sheets.
    void GenerateIconObjData();
    /// `currentBonfireId`, or the first bonfire's if that is none of the eleven.
    std::string GetBonefireID() const;
    /// Asks the server to unlock that bonfire.
    void UnlockTest();
};
