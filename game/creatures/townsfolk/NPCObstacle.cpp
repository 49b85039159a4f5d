#include "game/creatures/townsfolk/NPCObstacle.h"

#include "engine/content/Registry.h"
#include "engine/navigation/AvoidanceObstacle.h"

REGISTER_COMPONENT(NPCObstacle);

void NPCObstacle::OnStart() {
    if (App().IsServer()) {
        AddComponent<AvoidanceObstacle>();
        return;
    }
    // The strollers of the town are walked by each client, and would otherwise walk through a player, or press one
    // who stands before a wall into it.
    if (const Ref<Object> player = GetObject().Parent())
        player->GetOrAddComponent<AvoidanceObstacle>();
    GetObject().Destroy();
}
