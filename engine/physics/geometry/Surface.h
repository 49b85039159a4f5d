#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/geometry/Aabb.h"

namespace engine {
class TerrainData;
}

namespace engine::geometry {

using Triangle = std::array<DVec3, 3>;

/// Triangles that can be searched by place. A surface has no inside and no back: it stops things from either side.
class Surface {
public:
    using Visitor = std::function<void(const Triangle&)>;

    /// Null when there is no triangle.
    static std::shared_ptr<const Surface> OfTriangles(std::vector<Triangle> triangles);
    static std::shared_ptr<const Surface> OfTerrain(std::shared_ptr<const TerrainData> terrain);

    virtual ~Surface() = default;

    virtual Aabb Bounds() const = 0;
    /// Visits at least the triangles that reach into the box.
    virtual void Visit(const Aabb& box, const Visitor& visit) const = 0;
    /// True when nothing belongs underneath it.
    virtual bool IsTerrain() const { return false; }
};

}  // namespace engine::geometry
