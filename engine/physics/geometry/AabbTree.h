#pragma once

#include <memory>
#include <vector>

#include "engine/physics/geometry/Aabb.h"

struct btDbvt;
struct btDbvtNode;

namespace engine::geometry {

/// Finds, among many numbered boxes that come, move and go, the few near a place. It may name a box
/// that is only nearly touched, never leave out one that is.
class AabbTree {
public:
    using Leaf = btDbvtNode*;

    AabbTree();
    ~AabbTree();

    Leaf Insert(const Aabb& box, int number);
    void Move(Leaf leaf, const Aabb& box);
    void Remove(Leaf leaf);

    /// Appends the numbers of the boxes that `box` meets on its way along `motion`.
    void Collect(const Aabb& box, DVec3 motion, std::vector<int>& numbers) const;

private:
    std::unique_ptr<btDbvt> tree;
};

}  // namespace engine::geometry
