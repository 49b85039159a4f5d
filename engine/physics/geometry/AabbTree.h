#pragma once

#include <stdexcept>
#include <vector>

#include "engine/physics/geometry/Aabb.h"

namespace engine::geometry {

/// Finds, among many numbered boxes that come, move and go, the few near a place. It may name a box
/// that is only nearly touched, never leave out one that is. Its nodes lie side by side in one array,
/// so that a search walks memory that is close together, and nothing is allocated once it has grown.
/// A search writes nothing of the tree's, so several threads may search it at once while nothing changes it.
class AabbTree {
public:
    /// Names a box while it is in the tree.
    using Leaf = int;
    static constexpr Leaf NoLeaf = -1;

    Leaf Insert(const Aabb& box, int number);
    void Move(Leaf leaf, const Aabb& box);
    void Remove(Leaf leaf);

    /// Appends the numbers of the boxes that `box` meets on its way along `motion`.
    void Collect(const Aabb& box, DVec3 motion, std::vector<int>& numbers) const;
    /// Hands `visit` the numbers of the boxes that `box` meets on its way along `motion`, as the walk comes to
    /// them, until it answers true; answers whether it did. What lies past the first box wanted is never visited.
    template <class Visit>
    bool Any(const Aabb& box, DVec3 motion, const Visit& visit) const;

    /// How many boxes it holds.
    int Size() const { return size; }
    /// The longest way from the root to a box; 0 for one box or none.
    int Height() const { return root == NoLeaf ? 0 : nodes[root].height; }

private:
    /// One to a cache line.
    struct alignas(64) Node {
        Aabb box;
        int parent = NoLeaf;
        /// A leaf has no first child, and its second is its box's number.
        int first = NoLeaf;
        int second = NoLeaf;
        /// 0 for a leaf; a free node's is -1.
        int height = 0;

        bool IsLeaf() const { return first == NoLeaf; }
    };

    int Allocate();
    void Release(int node);
    /// Places a leaf somewhere under `from`, which must be in the tree unless the tree is empty.
    void Attach(int leaf, int from);
    void Detach(int leaf);
    /// Mends the boxes and heights from a node up to the root, turning what leans too far.
    void RefitUpwards(int node);
    int Balance(int node);
    void Refit(int node);
    /// Puts `child` in the place of `old` under the parent of `old`.
    void Replace(int old, int child);

    std::vector<Node> nodes;
    int root = NoLeaf;
    int size = 0;
    int freeList = NoLeaf;
};

template <class Visit>
bool AabbTree::Any(const Aabb& box, DVec3 motion, const Visit& visit) const {
    if (root == NoLeaf)
        return false;
    const Aabb swept = box.Joined(box.Moved(motion));
    const bool moves = motion != DVec3(0);
    const auto meets = [&](const Node& node) __attribute__((always_inline)) {
        return node.box.Touches(swept) && (!moves || node.box.IsPassed(box, motion));
    };
    if (!meets(nodes[root]))
        return false;
    // Children are tested before they are put on the stack, which then holds only nodes that are met. A walk down
    // leaves at most one child waiting at each level, and the rotations keep a tree of a few billion boxes under 64
    // levels, so the stack is the walk's own and needs no memory of the tree's.
    constexpr int Levels = 64;
    int stack[Levels + 2];
    if (nodes[root].height > Levels)
        throw std::length_error("a box tree too deep to search");
    int top = 0;
    stack[top++] = root;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        if (node.IsLeaf()) {
            if (visit(node.second))
                return true;
            continue;
        }
        if (meets(nodes[node.second]))
            stack[top++] = node.second;
        if (meets(nodes[node.first]))
            stack[top++] = node.first;
    }
    return false;
}

}  // namespace engine::geometry
