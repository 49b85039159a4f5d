/*
 * Holds a tree of boxes to what a plain list of the same boxes would answer. The first test
 * changes the tree by one box a round and searches it straight after, so a miss shows in the round
 * that caused it. The second inserts boxes in sorted order, which would make a tree without
 * balancing as deep as a list, and bounds its height.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "engine/physics/geometry/AabbTree.h"

using namespace engine::geometry;

namespace {

Aabb BoxAt(DVec3 center, double half) {
    return Aabb::Around(center, DVec3(half));
}

}  // namespace

// Boxes come, move and go at random; every search must name at least those that a plain list names.
TEST(AabbTreeTest, ASearchNeverMissesABoxAfterManyComingsMovesAndGoings) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0, 100), size(0.1, 3), step(-2, 2);
    AabbTree tree;
    // Keeps the leaf that Insert returned beside the exact box, so a leaf must stay good for Move
    // and Remove while other boxes come and go.
    std::map<int, std::pair<AabbTree::Leaf, Aabb>> present;
    int next = 0;
    for (int round = 0; round < 4000; ++round) {
        const int choice = int(random() % 10);
        // Of ten choices, four insert, four move and two remove, so the count grows by about one
        // box in five rounds, to some 800.
        if (choice < 4 || present.empty()) {
            const Aabb box = BoxAt({place(random), place(random) / 10, place(random)}, size(random));
            present[next] = {tree.Insert(box, next), box};
            ++next;
        } else {
            auto it = present.begin();
            std::advance(it, random() % present.size());
            if (choice < 8) {
                it->second.second = it->second.second.Moved({step(random), 0, step(random)});
                tree.Move(it->second.first, it->second.second);
            } else {
                tree.Remove(it->second.first);
                present.erase(it);
            }
        }

        const Aabb probe = BoxAt({place(random), 5, place(random)}, size(random) * 4);
        const DVec3 motion = round % 2 ? DVec3(step(random) * 5, 0, step(random) * 5) : DVec3(0);
        std::vector<int> found;
        tree.Collect(probe, motion, found);
        std::ranges::sort(found);
        ASSERT_EQ(std::ranges::adjacent_find(found), found.end()) << "a box named twice in round " << round;
        for (const auto& [number, entry] : present) {
            const Aabb& box = entry.second;
            // A probe at rest must find what it touches; a moving one only what also lies on its
            // way. The tree may name more.
            const bool meets =
                box.Touches(probe.Joined(probe.Moved(motion))) && (motion == DVec3(0) || box.Passage(probe, motion));
            if (meets)
                ASSERT_TRUE(std::ranges::binary_search(found, number))
                    << "box " << number << " missed in round " << round;
        }
        for (const int number : found)
            ASSERT_TRUE(present.contains(number)) << "a box that has gone, " << number << ", named in round " << round;
    }
    EXPECT_LE(tree.Height(), 30) << "for " << present.size() << " boxes";
}

TEST(AabbTreeTest, BoxesThatArriveInARowKeepTheTreeShallow) {
    AabbTree tree;
    for (int i = 0; i < 4096; ++i)
        tree.Insert(BoxAt({i * 2.0, 0, 0}, 0.5), i);
    // A balanced tree of 4,096 boxes is 12 deep; a list would be 4,095.
    EXPECT_LE(tree.Height(), 18);

    std::vector<int> found;
    // The probe spans 998 to 1002 along X. Box 499 ends at 998.5 and box 501 starts at 1001.5,
    // while 498 ends at 996.5 and 502 starts at 1003.5.
    tree.Collect(BoxAt({1000, 0, 0}, 2.0), {0, 0, 0}, found);
    EXPECT_THAT(found, testing::UnorderedElementsAre(499, 500, 501));
}
