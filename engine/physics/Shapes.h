#pragma once

#include <string>
#include <vector>

#include "engine/content/TerrainData.h"
#include "engine/physics/geometry/Solid.h"

namespace engine {

/// The triangles of a mesh, prepared once for each application. Null if there are none.
std::shared_ptr<const geometry::Surface> SurfaceOfMesh(const std::shared_ptr<const Mesh>& mesh);
/// The faces of the convex hull round a mesh's corners, prepared once for each application. Null if it has fewer
/// than four corners.
std::shared_ptr<const geometry::Surface> SurfaceOfHull(const std::shared_ptr<const Mesh>& mesh);

/// Appends a solid for each shape of a prop's collider on that layer at each of its instances.
void AddPropSolids(const TerrainData::Prop& prop, int layer, std::vector<geometry::Solid>& solids);
/// Appends a solid for each shape of a prop's collider, on every layer, at one of its copies.
void AddCopySolids(const TerrainData::Prop& prop, const TerrainData::Instance& copy,
                   std::vector<geometry::Solid>& solids);
/// The layers of a prop's shapes, each once, in the order of its shapes.
std::vector<int> LayersOfProp(const TerrainData::Prop& prop);

}  // namespace engine
