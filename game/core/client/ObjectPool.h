#pragma once

#include "game/core/Engine.h"
#include "game/core/client/PoolKeys.h"

namespace engine {
class MeshRenderer;
}

/// Describes one of the `ObjectPoolManager`'s pools.
struct ObjectPool {
    PoolKeys itemKey = PoolKeys::normalItems;
    /// How many copies are made at the start.
    int qty = 0;
    TemplatePtr item;
    /// In place of `item`, for the pool of weapon models.
    TemplatePtr mesh;

    FIELDS(itemKey, qty, item, mesh)
};

/// A pooled weapon model.
class MeshObject : public Component {
public:
    Ref<MeshRenderer> meshFilter;
    FIELDS(meshFilter)
};

/// Describes weapon models apart from the manager, whose own pool is the one in use.
class MeshPool : public Component {
public:
    Ref<Object> MeshlPool;
    std::vector<ObjectPool> meshDataPool;
    FIELDS(MeshlPool, meshDataPool)
};
