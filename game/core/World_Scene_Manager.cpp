/*
 * Starts the map's zones and the interactable, chest and townsfolk managers on both sides, then
 * takes one of two branches. Where a server is running, it sets the spawn point, starts the
 * monster zones and spawns the party registry over the network. Elsewhere it makes local copies of
 * the scenery and the camera, so a process with a running server gets none of these.
 */
#include "game/core/World_Scene_Manager.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/UIMain.h"
#include "game/creatures/behaviour/MonsterZoneManager.h"
#include "game/creatures/townsfolk/NPCManagerScriptable.h"
#include "game/items/ChestManagerScriptable.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/quests/InteractManagerScriptable.h"
#include "game/quests/MapZoneLoader.h"

REGISTER_COMPONENT(World_Scene_Manager);

void World_Scene_Manager::InitScene() {
    mapZoneLoader = GetComponent<MapZoneLoader>();
    mapZoneLoader->Initialize();
    interactManagerScriptable->Init();
    chestManagerScriptable->Init();
    npcManagerScriptable->Init();

    if (IsServerRunning()) {
        // The spawn manager hangs from the persistent root, not from this scene, so it has to be
        // handed this map's own point.
        TavrinsSystem::Instance()->Network->playerSpawnManager->SpawnPosition = PlayerSpawnPoint;
        monsterZoneManager = GetComponentInChildren<MonsterZoneManager>();
        monsterZoneManager->Initialize();
        Service<NetworkServer>().Spawn(*Instantiate(PartyManager, {.position = Vec3{}, .rotation = Quat{}}));
    } else {
        for (const TemplatePtr& scenery : {world_Visua, water, player_Camera})
            Instantiate(scenery);
    }
}
