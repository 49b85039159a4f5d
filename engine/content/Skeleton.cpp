/*
 * Computes bone matrices and looks bones up by name or ancestry.
 */
#include "engine/content/Skeleton.h"

#include <algorithm>

namespace engine {

Mat4 BonePose::Matrix() const {
    return PoseMatrix(position, rotation, scale);
}

int Skeleton::Find(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    return found == bones.end() ? -1 : int(found - bones.begin());
}

// Climbs the parent links until it meets `ancestor` or runs past a root; a bone is within itself.
bool Skeleton::IsWithin(int bone, int ancestor) const {
    while (bone >= 0 && bone != ancestor)
        bone = bones[bone].parent;
    return bone >= 0;
}

}  // namespace engine
