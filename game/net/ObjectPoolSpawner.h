#pragma once

#include <unordered_set>

#include "engine/netcode/Connection.h"
#include "engine/netcode/RemoteCall.h"
#include "game/core/Engine.h"

namespace engine {
class BoxCollider;
}

/// Fills areas of the world with pooled networked objects, and brings a used-up object back after a while.
/// All of it runs on the server.
class ObjectPoolSpawner : public Component {
public:
    struct ObjectsSpawnData {
        TemplatePtr objectNI;
        int objectMaxAmount = 0;
        /// Its box is the area.
        Ref<BoxCollider> spawnPoint;
        FIELDS(objectNI, objectMaxAmount, spawnPoint)

        /// The inactive instances that wait to be used again.
        std::vector<Ref<Object>> poolMonster;
    };

    /// Asks to despawn an object after `delayTime` and to spawn it again `respawnTime` later.
    struct ClientReturnObject {
        static constexpr Right requiredRight = Right::Admin;

        int netId = 0;
        float delayTime = 0;
        float respawnTime = 0;
        FIELDS(netId, delayTime, respawnTime)
    };

    std::vector<ObjectsSpawnData> m_objectsSpawnData;
    FIELDS(m_objectsSpawnData)

    /// The object spawned last.
    Ref<Object> objectNi;

    void InitObjects();
    void SpawnAllObjects();
    void SpawnObject(const TemplatePtr& original, float seconds);
    void ReturnObject(Ref<Object> object, float seconds);
    void Return(Object& object);
    /// A request for an object that is already on its way back changes nothing.
    void CmdReturnObject(const Connection& conn, const ClientReturnObject& message);

    static Vec3 GetRandomPointInsideCollider(const BoxCollider& box);

private:
    void InitializePool();
    Routine ISpawnAllObjects();
    void SpawnInArea(ObjectsSpawnData& area);
    static void CheckAndSpawn(Object& object);
    Routine DelayNetworkRespawn(Ref<Object> object, float delayTime, float respawnTime);
    static void Respawn(Object& object);

    /// By template name, the index into `m_objectsSpawnData`.
    OrderedMap<std::string, std::size_t> m_dicObjSpawnData;
    std::unordered_set<Ref<Object>> respawning;
};
