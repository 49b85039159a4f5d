#include "engine/base/Roster.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Member : Referent {
    int number = 0;
};

using RosterTest = EngineTest;

}  // namespace

// A crowd that leaves at once costs the roster a pass over it, not a search and a shift for each; the rest keep
// the order in which they came, and those who come later are found as well.
TEST_F(RosterTest, ACrowdLeavingTogetherCostsOnePassAndKeepsTheOrder) {
    for (const int size : {200, 2000}) {
        SCOPED_TRACE(size);
        std::vector<std::unique_ptr<Member>> crowd;
        Roster<Member> roster;
        for (int i = 0; i < size; ++i) {
            crowd.push_back(std::make_unique<Member>());
            crowd.back()->number = i;
            roster.Add(*crowd.back());
        }
        const size_t before = roster.Steps();
        for (int i = size - 1; i >= 0; --i)
            if (i % 4 != 0)
                roster.Remove(*crowd[static_cast<size_t>(i)]);
        roster.Remove(*crowd[1]);  // Already gone.
        std::vector<int> left;
        for (const Ref<Member>& member : roster.Members())
            left.push_back(member->number);
        EXPECT_LE(roster.Steps() - before, 2u * static_cast<size_t>(size));

        std::vector<int> expected;
        for (int i = 0; i < size; i += 4)
            expected.push_back(i);
        EXPECT_EQ(left, expected);

        // Those that stayed, and one that comes back, can still leave.
        roster.Add(*crowd[3]);
        roster.Remove(*crowd[0]);
        roster.Remove(*crowd[4]);
        ASSERT_EQ(roster.Members().size(), expected.size() - 1);
        EXPECT_EQ(roster.Members().front()->number, 8);
        EXPECT_EQ(roster.Members().back()->number, 3);

        // Comings and goings between two reads are cheap as well.
        const size_t turning = roster.Steps();
        for (int i = 8; i < size; i += 4) {
            roster.Remove(*crowd[static_cast<size_t>(i)]);
            roster.Add(*crowd[static_cast<size_t>(i + 1)]);
        }
        EXPECT_EQ(roster.Members().size(), expected.size() - 1);
        EXPECT_LE(roster.Steps() - turning, 2u * static_cast<size_t>(size));
    }
}
