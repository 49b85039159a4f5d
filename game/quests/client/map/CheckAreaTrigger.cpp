/*
 * Passes the name of an entered collider to the map, if a map exists and the collider is on the
 * area layer.
 */
#include "game/quests/client/map/CheckAreaTrigger.h"

#include "engine/content/Registry.h"
#include "game/quests/client/map/Map_Manager.h"

REGISTER_COMPONENT(CheckAreaTrigger);

void CheckAreaTrigger::OnTriggerEnter(Collider& other) {
    if (Map_Manager::Instance() && other.Layer() == Map_Manager::AreaLayer)
        Map_Manager::Instance()->GenAreaName(other.GetObject().Name());
}
