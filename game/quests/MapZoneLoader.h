#pragma once

#include "game/core/Engine.h"

/// The root of one zone of the map.
class MapZoneManager : public Component {
public:
    std::string zoneName;
    std::vector<Ref<Object>> zoneList;
    FIELDS(zoneList)

    void InitializeZone() { zoneName = GetObject().Name(); }
};

/// Makes the map's zones when a world scene starts. Only the first is active.
class MapZoneLoader : public Component {
public:
    std::vector<TemplatePtr> maps;
    FIELDS(maps)

    void Initialize();
};
