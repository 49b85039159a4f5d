#include "engine/physics/geometry/AabbTree.h"

#include <algorithm>

namespace engine::geometry {
namespace {

/// A box that has moved is stored this much larger, so that its next few moves cost nothing.
constexpr double RoomToMove = 0.5;

/// Half the surface: what a search pays for entering a box grows with it.
double Area(const Aabb& box) {
    const DVec3 size = box.max - box.min;
    return size.x * size.y + size.y * size.z + size.z * size.x;
}

bool Contains(const Aabb& outer, const Aabb& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min)) && glm::all(glm::lessThanEqual(inner.max, outer.max));
}

}  // namespace

AabbTree::Leaf AabbTree::Insert(const Aabb& box, int number) {
    const int leaf = Allocate();
    Node& node = nodes[leaf];
    node.box = box;
    node.second = number;
    Attach(leaf, root);
    ++size;
    return leaf;
}

void AabbTree::Move(Leaf leaf, const Aabb& box) {
    if (Contains(nodes[leaf].box, box))
        return;
    // A box moves a little at a time: its new place is sought below the nearest of its old ancestors that holds it.
    const int parent = nodes[leaf].parent;
    int from = parent == NoLeaf ? NoLeaf : nodes[parent].parent;
    Detach(leaf);
    nodes[leaf].box = box.Grown(RoomToMove);
    while (from != NoLeaf && !Contains(nodes[from].box, nodes[leaf].box))
        from = nodes[from].parent;
    Attach(leaf, from == NoLeaf ? root : from);
}

void AabbTree::Remove(Leaf leaf) {
    Detach(leaf);
    Release(leaf);
    --size;
}

void AabbTree::Collect(const Aabb& box, DVec3 motion, std::vector<int>& numbers) const {
    Any(box, motion, [&](int number) {
        numbers.push_back(number);
        return false;
    });
}

int AabbTree::Allocate() {
    if (freeList == NoLeaf) {
        nodes.emplace_back();
        return static_cast<int>(nodes.size()) - 1;
    }
    const int node = freeList;
    freeList = nodes[node].parent;
    nodes[node] = {};
    return node;
}

void AabbTree::Release(int node) {
    nodes[node].height = -1;
    nodes[node].parent = freeList;
    freeList = node;
}

// Goes down towards where the new box adds least to the boxes that searches enter.
void AabbTree::Attach(int leaf, int from) {
    if (root == NoLeaf) {
        root = leaf;
        nodes[leaf].parent = NoLeaf;
        return;
    }
    const Aabb box = nodes[leaf].box;
    int sibling = from;
    while (!nodes[sibling].IsLeaf()) {
        const Node& node = nodes[sibling];
        const double joined = Area(node.box.Joined(box));
        const double here = 2 * joined;
        const double inherited = 2 * (joined - Area(node.box));
        const auto below = [&](int child) {
            const Node& under = nodes[child];
            const double grown = Area(under.box.Joined(box)) + inherited;
            return under.IsLeaf() ? grown : grown - Area(under.box);
        };
        const double first = below(node.first), second = below(node.second);
        if (here < first && here < second)
            break;
        sibling = first < second ? node.first : node.second;
    }

    const int parent = Allocate();
    Node& joint = nodes[parent];
    joint.box = nodes[sibling].box.Joined(box);
    joint.height = nodes[sibling].height + 1;
    joint.first = sibling;
    joint.second = leaf;
    // The new joint takes the sibling's place, and then holds it and the leaf.
    Replace(sibling, parent);
    nodes[sibling].parent = parent;
    nodes[leaf].parent = parent;
    RefitUpwards(nodes[parent].parent);
}

void AabbTree::Detach(int leaf) {
    if (leaf == root) {
        root = NoLeaf;
        return;
    }
    const int parent = nodes[leaf].parent;
    const int sibling = nodes[parent].first == leaf ? nodes[parent].second : nodes[parent].first;
    const int grandparent = nodes[parent].parent;
    Replace(parent, sibling);
    Release(parent);
    RefitUpwards(grandparent);
}

void AabbTree::Replace(int old, int child) {
    const int parent = nodes[old].parent;
    nodes[child].parent = parent;
    if (parent == NoLeaf)
        root = child;
    else if (nodes[parent].first == old)
        nodes[parent].first = child;
    else
        nodes[parent].second = child;
}

void AabbTree::RefitUpwards(int node) {
    for (; node != NoLeaf; node = nodes[node].parent) {
        const int turned = Balance(node);
        const Node before = nodes[turned];
        Refit(turned);
        // What is above depends only on the boxes and heights below it.
        if (turned == node && nodes[node].height == before.height && nodes[node].box.min == before.box.min &&
            nodes[node].box.max == before.box.max)
            return;
        node = turned;
    }
}

void AabbTree::Refit(int node) {
    Node& inner = nodes[node];
    inner.box = nodes[inner.first].box.Joined(nodes[inner.second].box);
    inner.height = 1 + std::max(nodes[inner.first].height, nodes[inner.second].height);
}

// Where one side is more than one deeper than the other, its child rises into the node's place and the node
// takes the shallower of that child's two children.
int AabbTree::Balance(int node) {
    if (nodes[node].IsLeaf() || nodes[node].height < 2)
        return node;
    const int left = nodes[node].first, right = nodes[node].second;
    const int lean = nodes[right].height - nodes[left].height;
    if (lean >= -1 && lean <= 1)
        return node;

    const bool rightRises = lean > 1;
    const int risen = rightRises ? right : left;
    int deeper = nodes[risen].first, shallower = nodes[risen].second;
    if (nodes[deeper].height < nodes[shallower].height)
        std::swap(deeper, shallower);

    Replace(node, risen);
    nodes[node].parent = risen;
    nodes[risen].first = node;
    nodes[risen].second = deeper;
    nodes[shallower].parent = node;
    (rightRises ? nodes[node].second : nodes[node].first) = shallower;
    Refit(node);
    Refit(risen);
    return risen;
}

}  // namespace engine::geometry
