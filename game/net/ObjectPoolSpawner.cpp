/*
 * Fills spawn areas with objects on the server and brings them back after they are gone.
 * InitObjects comes first, since it builds the map from template name to area that later spawns
 * and returns rely on. There are two ways back: Return puts an object into its area's pool, from
 * which SpawnInArea takes it again, while CmdReturnObject hides one object for a time and respawns
 * that same object without the pool.
 */
#include "game/net/ObjectPoolSpawner.h"

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "game/creatures/companions/NPC_Base.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/quests/InteractObject.h"

REGISTER_COMPONENT(ObjectPoolSpawner);

void ObjectPoolSpawner::InitObjects() {
    if (!IsServerRunning())
        return;
    InitializePool();
    SpawnAllObjects();
}

void ObjectPoolSpawner::InitializePool() {
    // A returned object finds its area by name alone, so two areas with one template would be
    // ambiguous.
    for (std::size_t index = 0; index < m_objectsSpawnData.size(); ++index)
        if (const std::string& name = m_objectsSpawnData[index].objectNI->Name();
            !m_dicObjSpawnData.TryAdd(name, index))
            throw std::runtime_error(fmt::format("two spawn areas use the template \"{}\"", name));
}

void ObjectPoolSpawner::SpawnAllObjects() {
    if (RequireServer("SpawnAllObjects"))
        ISpawnAllObjects();
}

// The count runs across the areas: 250 objects pause after the 100th and the 200th. The loop holds
// a reference to its area over each pause, so the areas must not be added or removed meanwhile.
Routine ObjectPoolSpawner::ISpawnAllObjects() {
    constexpr int SpawnsPerFrame = 100;
    int count = 0;
    for (ObjectsSpawnData& area : m_objectsSpawnData) {
        for (int i = 0; i < area.objectMaxAmount; ++i) {
            SpawnInArea(area);
            if (++count % SpawnsPerFrame == 0)
                co_await NextFrame();
        }
    }
}

void ObjectPoolSpawner::SpawnInArea(ObjectsSpawnData& area) {
    // Pooled objects may have been destroyed while they waited; their null references go before
    // one is picked.
    std::erase(area.poolMonster, nullptr);
    if (area.poolMonster.empty()) {
        objectNi = Instantiate(area.objectNI, {.activate = false});
        // The name leads back to the area.
        objectNi->SetName(area.objectNI->Name());
    } else {
        objectNi = area.poolMonster.back();
        area.poolMonster.pop_back();
    }
    // The object is placed before CheckAndSpawn activates it and puts it on the network.
    objectNi->SetPose(GetRandomPointInsideCollider(*area.spawnPoint), {});
    CheckAndSpawn(*objectNi);
}

void ObjectPoolSpawner::CheckAndSpawn(Object& object) {
    object.SetActive(true);
    if (const auto gatherable = object.GetComponent<InteractObject>())
        gatherable->Init();
    Service<NetworkServer>().Spawn(object);
}

void ObjectPoolSpawner::SpawnObject(const TemplatePtr& original, float seconds) {
    // The area is looked up when the delay ends, and a template that has no area throws then.
    if (RequireServer("SpawnObject"))
        CallAfter("SpawnObject", seconds,
                  [this, original] { SpawnInArea(m_objectsSpawnData[m_dicObjSpawnData.at(original->Name())]); });
}

void ObjectPoolSpawner::ReturnObject(Ref<Object> object, float seconds) {
    if (!RequireServer("ReturnObject"))
        return;
    CallAfter("ReturnObject", seconds, [this, object] {
        if (object)
            Return(*object);
    });
}

void ObjectPoolSpawner::Return(Object& object) {
    // Keep leaves the object alive, so that it can be spawned again.
    Service<NetworkServer>().Despawn(object, DespawnMode::Keep);
    const std::size_t* index = m_dicObjSpawnData.Find(object.Name());
    if (!index)
        return;
    ObjectsSpawnData& area = m_objectsSpawnData[*index];
    // An object pooled twice would be handed out for two spawns at once. The pool also stops at
    // objectMaxAmount, and an object beyond it stays despawned.
    const bool waiting = std::ranges::count(area.poolMonster, Ref(object)) > 0;
    if (!waiting && std::ssize(area.poolMonster) < area.objectMaxAmount)
        area.poolMonster.emplace_back(object);
}

void ObjectPoolSpawner::CmdReturnObject(const Connection&, const ClientReturnObject& message) {
    const Ref<NetworkObject> target = Service<NetworkManager>().FindObject(message.netId);
    // The insert fails while the object is already waiting to respawn, so a repeated request
    // starts no second routine.
    if (target && respawning.insert(target->GetObject()).second)
        DelayNetworkRespawn(target->GetObject(), message.delayTime, message.respawnTime);
}

Routine ObjectPoolSpawner::DelayNetworkRespawn(Ref<Object> object, float delayTime, float respawnTime) {
    co_await Delay(delayTime);
    if (object)
        Service<NetworkServer>().Despawn(*object, DespawnMode::Keep);
    co_await Delay(respawnTime);
    // Taken out before the respawn, so the object can be returned again from then on.
    respawning.erase(object);
    if (object)
        Respawn(*object);
}

// A monster goes back to its origin with a newly drawn level, max_level included: 3 to 5 draws
// from Range(3, 6). The other two kinds reappear where they were, and an object of none of the
// three stays despawned.
void ObjectPoolSpawner::Respawn(Object& object) {
    NetworkServer& server = Service<NetworkServer>();
    if (const auto monster = object.GetComponent<Monster_Base>()) {
        object.SetPosition(monster->origin_pos);
        server.Spawn(object);
        monster->InitializingEnemy(Random().Range(monster->base_data->min_level, monster->base_data->max_level + 1));
    } else if (const auto gatherable = object.GetComponent<InteractObject>()) {
        server.Spawn(object);
        gatherable->Init();
    } else if (const auto companion = object.GetComponent<Tavrin::NPC::NPC_Base>()) {
        server.Spawn(object);
        companion->Initialize({});
    }
}

Vec3 ObjectPoolSpawner::GetRandomPointInsideCollider(const BoxCollider& box) {
    // Offsets of half the size either way stay inside the box: a centre of 2 and a size of 10 give
    // -3 to 7 on that axis, before the transform into the world.
    const Vec3 unit{Random().Range(-0.5f, 0.5f), Random().Range(-0.5f, 0.5f), Random().Range(-0.5f, 0.5f)};
    return box.GetObject().TransformPoint(box.Center() + unit * box.Size());
}
