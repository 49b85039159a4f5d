/*
 * Makes one zone for each template, in list order. Nothing remembers the zones made, so a second
 * call would add another set.
 */
#include "game/quests/MapZoneLoader.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(MapZoneManager);
REGISTER_COMPONENT(MapZoneLoader);

void MapZoneLoader::Initialize() {
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const Ref<MapZoneManager> zone = Instantiate<MapZoneManager>(maps[i]);
        zone->InitializeZone();
        // Only index 0 stays active.
        zone->SetActive(i == 0);
    }
}
