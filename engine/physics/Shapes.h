#pragma once

#include <string>
#include <vector>

#include "engine/content/TerrainData.h"
#include "engine/physics/geometry/Solid.h"

namespace engine {

/// The triangles of a mesh, prepared once for each application. Null if there are none.
std::shared_ptr<const geometry::Surface> SurfaceOfMesh(const std::shared_ptr<const Mesh>& mesh);

/// Appends one solid for each instance of a prop that has a collider.
void AddPropSolids(const TerrainData::Prop& prop, std::vector<geometry::Solid>& solids);

}  // namespace engine
