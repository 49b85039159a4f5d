/*
 * Checks who gets what from a shared chest, and how the set of active chests and their contents is
 * rolled. The tests change the server's chest database directly, act through clients standing at a
 * chest, and compare holdings or the chests that each client shows. Ann joins in the fixture
 * because the chests start with the first player.
 */
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/items/CharacterChest.h"
#include "game/items/ChestMap.h"
#include "game/items/InteractChest.h"
#include "game/items/server/TavrinsChestDataBase.h"
#include "tests/game/items/ItemTest.h"

namespace {

class ChestTest : public ItemTest {
protected:
    // Members are initialised before this body runs, so Ann has already arrived and the wait gives
    // the first roll time to finish.
    ChestTest() { Wait(2.5f); }

    /// The world, and with it the chests, starts with the first player.
    TestClient& ann = Arrive("Ann");

    static TavrinsChestDataBase& Chests() { return *TavrinsSystem::Instance()->Database->chestDataBase; }

    // An active chest's object is named after its id, so the result can be compared with the
    // server's list.
    static std::set<std::string> ShownTo(TestClient& client) {
        std::set<std::string> ids;
        for (const Ref<InteractChest>& chest : client.Run(ChestMap::Current)->WorldChests())
            if (chest->IsActiveSelf())
                ids.insert(chest->GetObject().Name());
        return ids;
    }
};

TEST_F(ChestTest, EachSlotGoesToOneOfThoseWhoHaveItOpen) {
    TestClient& bo = Arrive("Bo");
    ChestData& chest = Chests().chestDataDic.at("ChestID0");
    // Known contents in place of the rolled ones: slot 1 is empty by amount, and slot 2 holds the
    // weapon both will want.
    chest.itemChest = {{"M0001", 3}, {"M0002", 0}, {"WR0101", 1}};
    // Sent before Bo has opened the chest, so it must bring him nothing.
    Ask(bo, [](auto& rpc) { rpc.CMDPickupItemChest("ChestID0", 0); });

    for (TestClient* client : {&ann, &bo}) {
        // To either side of the chest in its own space, so both reach it wherever it stands.
        Place(*client, chest.gameObject->TransformPoint({client == &ann ? 0.8f : -0.8f, 0.1f, 1.4f}), 120);
        client->Tap("Open Chest");
        client->Expect("Red Herb 3x");
    }
    Wait(0.6f);
    ann.Picture("items-chest");
    ann.Tap("Galebrand 1x");
    Ask(bo, [](PlayerRPCManager& rpc) {
        // Slot 2 is already taken, slot 1 has an amount of 0, and -1 and 3 lie outside the three
        // slots.
        for (const int slot : {2, 1, -1, 3})
            rpc.CMDPickupItemChest("ChestID0", slot);
        rpc.CMDGlobalChestOpen("ChestMQT");
    });
    EXPECT_FALSE(bo.Sees("Galebrand 1x"));
    bo.Tap("Red Herb 3x");
    Settle();
    ExpectHoldings(ann, {{"WR0101", 1}});
    ExpectHoldings(bo, {{"M0001", 3}});

    // A roll reaches a player who is far from all others, and lets one at a chest open it anew.
    Place(bo, {590, 31.1f, 572});
    // Bo's move took him off the list of those at a chest, leaving Ann.
    EXPECT_EQ(Chests().listPlayerEnterChest.size(), 1);
    const auto before = ShownTo(bo);
    // A roll may happen to pick the same set again, so it is repeated until the set differs.
    while (std::set<std::string>(Chests().listChestActiveID.begin(), Chests().listChestActiveID.end()) == before)
        Chests().SetRandom();
    Wait(0.5f);
    EXPECT_NE(ShownTo(bo), before);
    EXPECT_EQ(ShownTo(bo), ShownTo(ann));
    EXPECT_TRUE(Chests().listPlayerEnterChest.empty() && ann.CanTap("Open Chest"));
}

TEST_F(ChestTest, RollsFollowTheClockAndTheTable) {
    EXPECT_EQ(server.log.Count("Random Chest"), 1);
    EXPECT_EQ(Chests().listChestActiveID.size(), 5 + 8);
    for (const Text& id : Chests().listChestActiveID) {
        const List<ItemStruct>& items = Chests().chestDataDic.at(id).itemChest;
        EXPECT_TRUE(items.size() >= 2 && items.size() <= 5);
    }
    Chests().chestSystem->timeRandom = TimeRandom::min;
    // Just over a minute, enough for one more roll but not two.
    Wait(62);
    EXPECT_EQ(server.log.Count("Random Chest"), 2);

    // The second line's extra weighs against both lines' chances.
    Chests().itemDropInChestScript->listItemRartityDrop = {
        {.chance = 75, .itemID = {"A"}}, {.chance = 25, .itemID = {"B"}, .listItemDropRates = {{"C", 100}}}};
    // The weights are derived from the table, so they must be worked out again after it is
    // replaced.
    Chests().CalculateWeights();
    Counts drawn;
    for (int draw = 0; draw < 2000; ++draw)
        ++drawn[Chests().GetRandomItem()];
    // The first line has 75 of 100, or 1500 of 2000 draws. The second gets the other 500, and C's
    // 100 against 75 + 25 takes half of them, 250. Both margins are about four standard
    // deviations, so chance rarely fails the test.
    EXPECT_NEAR(drawn["A"], 1500, 80);
    EXPECT_NEAR(drawn["C"], 250, 60);
}

}  // namespace
