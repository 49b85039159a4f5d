#include "game/creatures/townsfolk/NPCObstacle.h"

#include "engine/content/Registry.h"
#include "engine/navigation/AvoidanceObstacle.h"

REGISTER_COMPONENT(NPCObstacle);

void NPCObstacle::OnStart() {
    if (App().IsServer())
        AddComponent<AvoidanceObstacle>();
    else
        GetObject().Destroy();
}
