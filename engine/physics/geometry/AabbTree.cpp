#include "engine/physics/geometry/AabbTree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine::geometry {
namespace {

/// A box that has moved is stored this much larger, so that its next few moves cost nothing.
constexpr double RoomToMove = 0.5;

btDbvtVolume VolumeOf(const Aabb& box) {
    return btDbvtVolume::FromMM({box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z});
}

Aabb BoxOf(const btDbvtNode& node) {
    const btVector3& min = node.volume.Mins();
    const btVector3& max = node.volume.Maxs();
    return {{min.x(), min.y(), min.z()}, {max.x(), max.y(), max.z()}};
}

template <class Test>
void CollectBelow(const btDbvtNode& node, const Test& meets, std::vector<int>& numbers) {
    if (!meets(BoxOf(node)))
        return;
    if (node.isleaf()) {
        numbers.push_back(node.dataAsInt);
        return;
    }
    CollectBelow(*node.childs[0], meets, numbers);
    CollectBelow(*node.childs[1], meets, numbers);
}

}  // namespace

AabbTree::AabbTree() : tree(std::make_unique<btDbvt>()) {}

AabbTree::~AabbTree() = default;

AabbTree::Leaf AabbTree::Insert(const Aabb& box, int number) {
    Leaf leaf = tree->insert(VolumeOf(box), nullptr);
    leaf->dataAsInt = number;
    // Boxes that arrive in rows would grow the tree into a list; rebuilding each time it has doubled keeps it shallow.
    const int leaves = tree->m_leaves;
    if (leaves >= 64 && (leaves & (leaves - 1)) == 0 && btDbvt::maxdepth(tree->m_root) > 24)
        tree->optimizeTopDown(8);
    return leaf;
}

void AabbTree::Move(Leaf leaf, const Aabb& box) {
    if (leaf->volume.Contain(VolumeOf(box)))
        return;
    btDbvtVolume volume = VolumeOf(box.Grown(RoomToMove));
    tree->update(leaf, volume);
}

void AabbTree::Remove(Leaf leaf) {
    tree->remove(leaf);
}

void AabbTree::Collect(const Aabb& box, DVec3 motion, std::vector<int>& numbers) const {
    if (!tree->m_root)
        return;
    const Aabb swept = box.Joined(box.Moved(motion));
    const bool moves = motion != DVec3(0);
    const auto meets = [&](const Aabb& node) { return node.Touches(swept) && (!moves || node.Passage(box, motion)); };
    CollectBelow(*tree->m_root, meets, numbers);
}

}  // namespace engine::geometry
