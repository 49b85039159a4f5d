#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/protocol/RecordIndex.h"

namespace engine {
namespace {

// Many more records than it was made room for, enough that their slots collide: each is found at its own
// place after it has grown, one it never held is not, and emptying it forgets them all.
TEST(RecordIndex, FindsEachRecordAtItsPlaceThoughItGrewAndTheirSlotsCollide) {
    std::vector<std::unique_ptr<ConnectionRecord>> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(std::make_unique<ConnectionRecord>(i));
    const ConnectionRecord stranger(-1);
    RecordIndex index;
    EXPECT_EQ(index.Find(records[0].get()), RecordIndex::none);
    index.Reset(2);
    for (uint32_t i = 0; i < records.size(); ++i)
        index.Add(records[i].get(), 1000 + i);
    for (uint32_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(index.Find(records[i].get()), 1000 + i) << i;
    EXPECT_EQ(index.Find(&stranger), RecordIndex::none);
    index.Reset(records.size());
    EXPECT_EQ(index.Find(records[7].get()), RecordIndex::none);
}

}  // namespace
}  // namespace engine
