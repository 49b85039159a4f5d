#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// Where a bone stands relative to its parent.
struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};

    Mat4 Matrix() const;
};

/// The bones of a model, parents before their children.
struct Skeleton {
    static constexpr int maxBones = 64;

    struct Bone {
        std::string name;
        int parent = -1;
        BonePose rest;
        Mat4 inverseBind{1};  ///< From the space of the meshes to the bone's.
    };

    std::vector<Bone> bones;
    Mat4 origin{1};  ///< What bones without a parent are relative to.

    /// The index of a bone, or -1.
    int Find(std::string_view name) const;
    bool IsWithin(int bone, int ancestor) const;
};

}  // namespace engine
