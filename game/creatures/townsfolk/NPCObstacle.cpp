#include "game/creatures/townsfolk/NPCObstacle.h"

#include "engine/content/Registry.h"
#include "engine/navigation/AvoidanceObstacle.h"

REGISTER_COMPONENT(NPCObstacle);

void NPCObstacle::OnStart() {
    // On the player's own object, which stands where this child does: a move sets that pose anyway, while the
    // child, read in every frame for where the obstacle stands, would have to be told of each move and placed again.
    const Ref<Object> player = GetObject().Parent();
    if (player) {
        player->GetOrAddComponent<AvoidanceObstacle>();
    } else if (App().IsServer()) {
        AddComponent<AvoidanceObstacle>();
        return;
    }
    GetObject().Destroy();
}
