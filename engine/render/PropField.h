#pragma once

#include <map>

#include "engine/render/RenderQueue.h"

namespace engine {

/// All the copies of one prop, kept by map square so that those in view are found quickly.
class PropField {
public:
    struct Looks {
        std::shared_ptr<const Mesh> mesh;
        /// Used beyond `farDistance`, if there is one.
        std::shared_ptr<const Mesh> farMesh;
        float farDistance = 0;
        float drawDistance = 0;
    };

    explicit PropField(Looks propLooks);

    void Add(Vec3 position, float yaw, float scale);
    void Submit(RenderQueue& queue) const;

private:
    struct Square {
        Bounds bounds;
        std::vector<RenderQueue::Instance> instances;
    };

    Looks looks;
    /// A sphere over the prop's origin that holds the mesh at any yaw.
    float centerHeight = 0;
    float radius = 0;
    std::map<std::pair<int, int>, Square> squares;
};

}  // namespace engine
