#pragma once

#include "engine/content/TerrainData.h"
#include "engine/physics/Collider.h"

namespace engine {

/// The ground of a terrain, at the terrain's own coordinates and on this object's layer. For each kind
/// of solid prop it adds a child object that has the prop's layer and tag and one collider for all its copies.
class TerrainCollider : public Collider {
public:
    explicit TerrainCollider(std::shared_ptr<const TerrainData> terrain = nullptr) : terrain(std::move(terrain)) {}

    FIELDS(terrain)

    const std::shared_ptr<const TerrainData>& Terrain() const { return terrain; }
    /// Whether `collider` holds the copies of one of a terrain's props, rather than belonging to an object of its own.
    static bool IsProp(const Collider& collider);
    /// The kind of prop whose copies `collider` holds, if it holds one.
    static const TerrainData::Prop* PropOf(const Collider& collider);

    void AddSolids(std::vector<geometry::Solid>& solids) const override;

private:
    void OnCreate() override;

    std::shared_ptr<const TerrainData> terrain;
};

}  // namespace engine
