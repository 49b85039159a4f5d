#pragma once

#include <cstdint>
#include <string>

#include "engine/content/TerrainData.h"
#include "engine/scene/LayerMask.h"

namespace engine {

/// "Project/Navigation": what an agent can get over and through, and the making of a navigation mesh
/// from a terrain and its props by those measures.
struct NavMeshBaker : Asset {
    /// The layers of the props that can be walked on. All others are only in the way.
    LayerMask walkable;
    /// The layers of the props that agents go through, as though they were not there.
    LayerMask passable;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float stepHeight = 0.5f;
    float maxSlope = 45;
    /// How far below the water level agents go.
    float wadingDepth = 0.6f;

    FIELDS(walkable, passable, agentRadius, agentHeight, stepHeight, maxSlope, wadingDepth)
    void Validate() const;

    /// The bytes of a `NavMesh`. Throws if it cannot be made.
    std::string Bake(const std::shared_ptr<const TerrainData>& terrain) const;
    /// Changes when anything that `Bake` reads does.
    std::uint64_t Fingerprint(const std::shared_ptr<const TerrainData>& terrain) const;
};

}  // namespace engine
