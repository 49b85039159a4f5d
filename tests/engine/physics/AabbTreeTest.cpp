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
    std::map<int, std::pair<AabbTree::Leaf, Aabb>> present;
    int next = 0;
    for (int round = 0; round < 4000; ++round) {
        const int choice = int(random() % 10);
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

// Laying the nodes out again must keep what every search names, in its order, and hand out leaves that later moves
// and removals can use.
TEST(AabbTreeTest, ATreeLaidOutAgainNamesTheSameBoxesInTheSameOrder) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0, 100), size(0.1, 3), step(-2, 2);
    AabbTree tree;
    std::map<int, std::pair<AabbTree::Leaf, Aabb>> present;
    const auto probes = [&] {
        std::mt19937 again(3);
        std::vector<std::vector<int>> all;
        for (int i = 0; i < 200; ++i) {
            const Aabb probe = BoxAt({place(again), 5, place(again)}, size(again) * 4);
            tree.Collect(probe, i % 2 ? DVec3(step(again) * 5, 0, step(again) * 5) : DVec3(0), all.emplace_back());
        }
        return all;
    };
    for (int number = 0; number < 600; ++number) {
        const Aabb box = BoxAt({place(random), place(random) / 10, place(random)}, size(random));
        present[number] = {tree.Insert(box, number), box};
    }
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 400; ++i) {
            auto it = present.begin();
            std::advance(it, random() % present.size());
            if (i % 5 == 4) {
                tree.Remove(it->second.first);
                present.erase(it);
            } else {
                it->second.second = it->second.second.Moved({step(random), 0, step(random)});
                tree.Move(it->second.first, it->second.second);
            }
        }
        // Moves through the leaves handed out by the last layout must have reached the boxes themselves.
        for (const auto& [number, entry] : present) {
            std::vector<int> found;
            tree.Collect(entry.second, DVec3(0), found);
            ASSERT_TRUE(std::ranges::find(found, number) != found.end()) << "box " << number << " in round " << round;
        }
        ASSERT_GT(tree.Relinked(), 0);
        const auto before = probes();
        std::map<int, int> told;
        tree.Compact([&](int number, AabbTree::Leaf leaf) { told[number] = leaf; });
        EXPECT_EQ(tree.Relinked(), 0);
        ASSERT_EQ(told.size(), present.size()) << "round " << round;
        for (auto& [number, entry] : present) {
            ASSERT_TRUE(told.contains(number));
            entry.first = told[number];
        }
        EXPECT_EQ(probes(), before) << "round " << round;
        EXPECT_EQ(tree.Size(), static_cast<int>(present.size()));
    }
    for (const auto& [number, entry] : present)
        tree.Remove(entry.first);
    EXPECT_EQ(tree.Size(), 0);
    EXPECT_EQ(tree.Height(), 0);
}

TEST(AabbTreeTest, BoxesThatArriveInARowKeepTheTreeShallow) {
    AabbTree tree;
    for (int i = 0; i < 4096; ++i)
        tree.Insert(BoxAt({i * 2.0, 0, 0}, 0.5), i);
    // A balanced tree of 4,096 boxes is 12 deep; a list would be 4,095.
    EXPECT_LE(tree.Height(), 18);

    std::vector<int> found;
    tree.Collect(BoxAt({1000, 0, 0}, 2.0), {0, 0, 0}, found);
    EXPECT_THAT(found, testing::UnorderedElementsAre(499, 500, 501));
}
