#include <gtest/gtest.h>

#include "engine/netcode/protocol/CallTable.h"
#include "engine/netcode/protocol/Protocol.h"
#include "game/net/PlayerRPCManager.h"

// A call that is declared and never made links without a body; only a body enters it in the table.
TEST(CallTable, EveryCallOfThePlayerHasItsBody) {
    for (uint32_t id = 0; id < 158; ++id)
        EXPECT_NE(FindCall(NameKey(typeid(PlayerRPCManager).name()) + id), nullptr) << "call " << id;
}
