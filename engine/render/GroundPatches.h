#pragma once

#include "engine/render/RenderQueue.h"

namespace engine {

/// Divides a height field into patches by a quadtree: small, exact ones near the eye and wide, coarse
/// ones far from it. Together they cover what is in view exactly once.
class GroundPatches {
public:
    explicit GroundPatches(std::shared_ptr<const HeightField> ground);

    void Submit(RenderQueue& queue) const;

private:
    struct Node {
        int column = 0;
        int row = 0;
        int step = 1;
        Bounds bounds;
        std::vector<Node> quarters;
    };

    Node Build(int column, int row, int step) const;
    void Select(const Node& node, const RenderQueue& queue, std::vector<RenderQueue::Patch>& patches) const;

    std::shared_ptr<const HeightField> field;
    Node root;
};

}  // namespace engine
