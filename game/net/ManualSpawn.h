#pragma once

#include "engine/netcode/Connection.h"
#include "engine/netcode/RemoteCall.h"
#include "game/core/Engine.h"

/// Lets an administrator copy and despawn any networked object on the server, by its id.
class ManualSpawn : public Component {
public:
    struct SpawnNetObject {
        static constexpr Right requiredRight = Right::Admin;

        int index = 0;
        Vec3 pos;
        FIELDS(index, pos)
    };

    struct DestroyNetObject {
        static constexpr Right requiredRight = Right::Admin;

        int index = 0;
        FIELDS(index)
    };

    struct DestroyAllNetObjects {
        static constexpr Right requiredRight = Right::Admin;
    };

    // Kept for the tools that send the commands; the handlers do not read them.
    float offsetX = 0;
    float offsetY = 0;
    std::string spawnStr;
    std::string destroyStr;
    FIELDS(offsetX, offsetY, spawnStr, destroyStr)

    void OnSpawn(const Connection& conn, const SpawnNetObject& message);
    void OnDestroyOne(const Connection& conn, const DestroyNetObject& message);
    /// Despawns the copies made here.
    void OnDestroyAll(const Connection& conn, const DestroyAllNetObjects& message);

private:
    std::vector<Ref<Object>> spawnedList;
};
