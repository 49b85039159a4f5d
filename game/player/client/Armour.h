#pragma once

#include <memory>

namespace engine {
struct Mesh;
}

class AttachPoint;

/// Puts armour meshes on an avatar's rig. A mesh is named "Chr_<body part>_...", and most hide the part they cover.
namespace Armour {

void PutOn(const AttachPoint& rig, const std::shared_ptr<const engine::Mesh>& mesh, bool leavesBody);
void TakeOff(const AttachPoint& rig, const engine::Mesh& mesh);

}  // namespace Armour
