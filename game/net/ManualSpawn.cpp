/*
 * Carries out the spawn and despawn commands, remembering each copy it spawns so that all of them
 * can be despawned together later.
 */
#include "game/net/ManualSpawn.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"

REGISTER_COMPONENT(ManualSpawn);

void ManualSpawn::OnSpawn(const Connection&, const SpawnNetObject& message) {
    LogInfo("Receive Command Spawn ({:.2f}, {:.2f}, {:.2f})", message.pos.x, message.pos.y, message.pos.z);
    const Ref<NetworkObject> original = Service<NetworkManager>().FindObject(message.index);
    // An unknown id ends the command with nothing but the log line.
    if (!original)
        return;
    const Ref<Object> copy = Instantiate(original->GetObject(), {.position = message.pos, .rotation = Quat{}});
    spawnedList.push_back(copy);
    Service<NetworkServer>().Spawn(*copy);
}

void ManualSpawn::OnDestroyOne(const Connection&, const DestroyNetObject& message) {
    LogInfo("Receive Command Destroy {0}", message.index);
    // The target need not be a copy made here, and spawnedList is not touched.
    if (const Ref<NetworkObject> target = Service<NetworkManager>().FindObject(message.index))
        Service<NetworkServer>().Despawn(target->GetObject());
}

void ManualSpawn::OnDestroyAll(const Connection&, const DestroyAllNetObjects&) {
    // The list is emptied first, and copies that no longer exist are skipped.
    for (const Ref<Object>& copy : std::exchange(spawnedList, {}))
        if (copy)
            Service<NetworkServer>().Despawn(*copy);
}
