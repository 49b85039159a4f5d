#pragma once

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
    /// Adds to each queue what `Submit` would.
    void SubmitToEach(std::span<RenderQueue* const> queues) const;

private:
    struct Square {
        std::pair<int, int> place;
        Bounds bounds;
        std::vector<RenderQueue::Instance> instances;
    };

    Looks looks;
    /// A sphere over the prop's origin that holds the mesh at any yaw.
    float centerHeight = 0;
    float radius = 0;
    /// In the order of their places, side by side, since every pass of every camera runs through them all.
    std::vector<Square> squares;
};

}  // namespace engine
