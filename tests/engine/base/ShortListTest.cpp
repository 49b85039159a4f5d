#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ShortList.h"

using namespace engine;

namespace {

template <std::size_t N>
std::vector<int> Values(const ShortList<int, N>& list) {
    return {list.begin(), list.end()};
}

}  // namespace

// Values keep their order as the list outgrows what it holds in itself and moves to the heap, and again as it grows
// there; taking one out closes the gap, and a cleared list starts afresh.
TEST(ShortListTest, KeepsTheOrderInItselfAndOnTheHeap) {
    ShortList<int, 2> list;
    std::vector<int> expected;
    for (int value = 0; value < 9; ++value) {
        list.push_back(value % 3);
        expected.push_back(value % 3);
        EXPECT_EQ(Values(list), expected) << value;
    }
    list[4] = 7;
    list.Erase(1);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 0, 7, 2, 0, 2}));
    list.Erase(5);
    EXPECT_EQ(list.size(), 7u);

    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(4) += 1;
    EXPECT_EQ(Values(list), (std::vector<int>{5}));

    ShortList<int, 2> local;
    local.push_back(3);
    local.push_back(1);
    local.Erase(3);
    EXPECT_EQ(Values(local), (std::vector<int>{1}));
}

// A value of the list itself may be added to it, also when that makes the list grow and frees the value's place.
TEST(ShortListTest, TakesInAValueOfItsOwnAsItGrows) {
    ShortList<int, 2> list;
    list.push_back(6);
    list.push_back(8);
    list.push_back(list[0]);  // Out of the record onto the heap.
    list.push_back(list[2]);
    list.push_back(list[1]);  // Onto a larger block.
    EXPECT_EQ(Values(list), (std::vector<int>{6, 8, 6, 6, 8}));
}
