#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/render/device/SweepShare.h"

namespace engine {
namespace {

// Each call walks one share of the buckets: a share left out, or one walked twice while another is skipped, leaves
// something gone in the map for good.
TEST(SweepShare, DropsAllThatIsGoneWithinItsSharesOfCallsAndKeepsTheRest) {
    for (const std::size_t shares : {1, 3, 16}) {
        SCOPED_TRACE(shares);
        // Keys spread over all the buckets, as addresses are.
        std::unordered_map<std::uint32_t, bool> gone;
        for (std::uint32_t key = 0; key < 1000; ++key)
            gone.emplace(key * 2654435761u, key % 3 == 0);
        const auto isGone = [](const auto& entry) { return entry.second; };
        std::size_t next = 0;
        for (std::size_t call = 1; call < shares; ++call)
            SweepShare(gone, next, shares, isGone);
        if (shares > 1)
            EXPECT_TRUE(std::ranges::any_of(gone, isGone)) << "all of it swept before its last share";
        SweepShare(gone, next, shares, isGone);
        EXPECT_FALSE(std::ranges::any_of(gone, isGone));
        EXPECT_EQ(gone.size(), 666u);

        // Once round, it starts again from the first share.
        gone[2654435761u] = true;
        for (std::size_t call = 0; call < shares; ++call)
            SweepShare(gone, next, shares, isGone);
        EXPECT_FALSE(gone.contains(2654435761u));
    }
}

}  // namespace
}  // namespace engine
