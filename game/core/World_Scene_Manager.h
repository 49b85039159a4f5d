#pragma once

#include "game/core/Singleton.h"

class AnimationHash;
class ChestManagerScriptable;
class InteractManagerScriptable;
class MapZoneLoader;
class MonsterZoneManager;
class NPCManagerScriptable;
class UIMain;

/// Starts a world scene: the map's objects on both sides, the monsters and the party registry on the server,
/// the scenery and the camera on a client.
class World_Scene_Manager : public Singleton<World_Scene_Manager> {
public:
    Ref<UIMain> mainCanvas;
    TemplatePtr world_Visua;
    TemplatePtr player_Camera;
    TemplatePtr water;
    std::shared_ptr<InteractManagerScriptable> interactManagerScriptable;
    std::shared_ptr<ChestManagerScriptable> chestManagerScriptable;
    std::shared_ptr<NPCManagerScriptable> npcManagerScriptable;
    /// Where a character without a stored location appears.
    Ref<Object> PlayerSpawnPoint;
    TemplatePtr PartyManager;
    FIELDS(mainCanvas, world_Visua, player_Camera, water, interactManagerScriptable, chestManagerScriptable,
           npcManagerScriptable, PlayerSpawnPoint, PartyManager)

    Ref<MonsterZoneManager> monsterZoneManager;
    Ref<MapZoneLoader> mapZoneLoader;
    /// Set on the server when the monster zones start.
    Ref<AnimationHash> animHash;

    void InitScene();
};
