#pragma once

#include <memory>
#include <string_view>

namespace engine {
struct Mesh;
}

struct AvatarRenderers;

/// Puts armour meshes on an avatar's rig. A mesh is named "Chr_<body part>_...", and most hide the part they cover.
namespace Armour {

/// The one piece that hides none of the body.
inline constexpr std::string_view WornOverTheBody = "EB0404";

void PutOn(const AvatarRenderers& rig, const std::shared_ptr<const engine::Mesh>& mesh, bool leavesBody);
void TakeOff(const AvatarRenderers& rig, const engine::Mesh& mesh);

}  // namespace Armour
