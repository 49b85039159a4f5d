#include "engine/content/Skeleton.h"

#include <algorithm>

namespace engine {

Mat4 BonePose::Matrix() const {
    Mat4 matrix = glm::mat4_cast(rotation);
    for (int axis = 0; axis < 3; ++axis)
        matrix[axis] *= scale[axis];
    matrix[3] = Vec4(position, 1);
    return matrix;
}

int Skeleton::Find(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    return found == bones.end() ? -1 : int(found - bones.begin());
}

bool Skeleton::IsWithin(int bone, int ancestor) const {
    while (bone >= 0 && bone != ancestor)
        bone = bones[bone].parent;
    return bone >= 0;
}

}  // namespace engine
