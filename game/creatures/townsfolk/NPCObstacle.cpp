#include "game/creatures/townsfolk/NPCObstacle.h"

#include "engine/content/Registry.h"
#include "engine/navigation/AvoidanceObstacle.h"
#include "engine/netcode/NetworkObject.h"

REGISTER_COMPONENT(NPCObstacle);

void NPCObstacle::OnStart() {
    // On the player's own object, which stands where this child does: a move sets that pose anyway, while the
    // child, read in every frame for where the obstacle stands, would have to be told of each move and placed again.
    const Ref<Object> player = GetObject().Parent();
    if (player) {
        const auto obstacle = player->GetOrAddComponent<AvoidanceObstacle>();
        // Another player walks as their own machine shows them, where the strollers of this one are not, so a client's
        // strollers step out of their way as out of the watch's. One's own player is stopped by a stroller's body.
        if (!App().IsServer()) {
            const auto network = player->GetComponent<NetworkObject>();
            obstacle->heedless = !(network && network->IsOwner());
        }
    } else if (App().IsServer()) {
        AddComponent<AvoidanceObstacle>();
        return;
    }
    GetObject().Destroy();
}
