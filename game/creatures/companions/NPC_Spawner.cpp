/*
 * Spawns a companion for the player behind each incoming request for as long as spawns remain, and
 * hands the new companion that player.
 */
#include "engine/content/Registry.h"
#include "engine/widgets/Widgets.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/TestSpawner.h"
#include "game/creatures/companions/NPC_Base.h"

/// Spawns a limited number of companions, each for the player who asked.
class NPC_Spawner : public TestSpawner {
public:
    TemplatePtr npc;
    /// Spawns left.
    int count = 1;
    FIELDS_WITH_BASE(TestSpawner, npc, count)

private:
    const TemplatePtr& Original() const override { return npc; }
    void OnRequest(const Connection& conn) override { ServerSpawnNPC(conn); }

    void ServerSpawnNPC(const Connection& conn) {
        const auto player = Server().FindPlayer(conn);
        // A request that finds no spawns left, or no player for its connection, uses nothing up,
        // because the count drops only after this check.
        if (count <= 0 || !player)
            return;
        --count;
        Spawn()->GetComponent<Tavrin::NPC::NPC_Base>()->Initialize(player);
    }
};

REGISTER_COMPONENT(NPC_Spawner);
