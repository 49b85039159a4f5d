/*
 * Plays a trade through the windows of two clients and one server: Alice lists goods from her bag,
 * and Bruno must then find them on the market. Calls sent straight to the server try what the sell
 * window holds back. Afterwards the bag, the backend's confirmed rows and a fresh login are held
 * to the same counts, so goods that left one place but not another show up. A second test floods
 * the server with requests for lists and weighs its answers in received bytes.
 */
#include "engine/base/Strings.h"
#include "engine/netcode/NetworkClient.h"
#include "game/trade/client/market/UI_Marketplace_PopUp.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/trade/TradeTest.h"

namespace {

using Marketplace = TradeTest;

TEST_F(Marketplace, AListingLeavesTheBagAndOthersSeeIt) {
    TestClient& alice = Customer();
    Give(alice, {{"M0020", 10}, {"WR0101", 1}, {"WB0101", 1}, {"WB0201", 1}, {"MISC001", 1}});
    SetCoins(alice, 5);
    Equip(alice, "WB0101");
    Entry(alice, "WB0201")->itemDurability = 99;

    const auto pelts = [](int qty) {
        return std::make_shared<ItemIdentifier>(ItemIdentifier{.itemModelID = "M0020", .itemQty = qty});
    };
    const Holdings before = Held(alice);
    // One entry for each ground of refusal: worn by Alice, its durability changed to 99, an item
    // that the sell tab hides too, eleven pelts where she has ten, and none at all.
    const ItemPtr refused[] = {Entry(alice, "WB0101"), Entry(alice, "WB0201"), Entry(alice, "MISC001"), pelts(11),
                               pelts(0)};
    Send(alice, [&](PlayerRPCManager& rpc) {
        for (const ItemPtr& item : refused)
            rpc.RegisterItemOnMarket(item, 5);
    });
    // Held also compares the client's own bag with the server's, so a refusal must not leave the
    // two apart.
    EXPECT_EQ(Held(alice), before);
    Send(alice, [&](PlayerRPCManager& rpc) {
        // Two listings with unequal quantities tell the kinds of average apart: by listing, (71 +
        // 60) / 2 = 65.5, shown as 65; weighted by pieces it would be 273 / 4 = 68.25.
        rpc.RegisterItemOnMarket(pelts(3), 71);
        rpc.RegisterItemOnMarket(pelts(1), 60);
    });

    Visit(alice, Market, "Marketplace");
    Press(alice, "#sell_state");
    EXPECT_FALSE(Widget(alice, "WB0101")->IsActiveSelf());
    TapInBag(alice, "M0020");
    EXPECT_TRUE(alice.Sees("65")) << "the average, truncated";
    alice.Picture("trade-market-sell");
    TapInBag(alice, "WR0101");
    Press(alice, "List on market");
    // The first press comes before any price is typed, and must leave the sword in the bag.
    EXPECT_TRUE(Entry(alice, "WR0101")) << "it has no price yet";
    TypeInto(alice, "#itemDetail_price_inputfield", "1234");
    Press(alice, "List on market", "History");
    alice.Picture("trade-market-history");
    Press(alice, "#close_button");
    ExpectBagWhole(alice);
    // Ten pelts less the four listed, plus this one, make the seven below. The add after the
    // listings shows that the stack still counts on from what was left.
    Give(alice, {{"M0020", 1}});
    const Holdings after{{CoinItemId, 5}, {"M0020", 7}, {"WB0101", 1}, {"WB0201", 1}, {"MISC001", 1}};
    EXPECT_EQ(Held(alice), after);
    EXPECT_EQ(Stored(alice), after);
    const std::string seller = "Seller : " + Character(alice).Character_ID();
    EXPECT_EQ(Held(Rejoin(alice)), after);

    TestClient& bruno = Customer("Bruno");
    Visit(bruno, Market, "Marketplace");
    Press(bruno, "Purchase", "Wolf Pelt");
    // The count is of listings, not of pieces: the two pelt listings hold four pelts between them.
    EXPECT_EQ(std::ranges::count(bruno.Texts(), "2 pcs. List on market"), 1);
    Press(bruno, "1 pcs. List on market", seller);
    EXPECT_EQ(std::ranges::count(bruno.Texts(), seller), 1);
    EXPECT_TRUE(bruno.Sees("1234") && bruno.Sees("PATK") && bruno.Sees("WIND"));
    // A stat takes a line of two columns: its name in twenty letters, and its value at the right of ten more.
    const std::string stats =
        bruno.Run([] { return UI_Manager::Instance()->Marketplace->itemDetail_status_text->text; });
    ASSERT_THAT(stats, testing::EndsWith("\n"));
    // The last line break is cut off first, or the split could end in an empty line that fails the
    // width check.
    for (const std::string& line : Split(stats.substr(0, stats.size() - 1), '\n')) {
        EXPECT_EQ(line.size(), 31U) << line;
        // The first space must come right where the capitals and underscores end, so nothing else
        // can stand within a name.
        EXPECT_EQ(line.find_first_of(' '), line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_")) << line;
        EXPECT_NE(line.back(), ' ') << line;
    }
    // Its letters are of one width, so that the columns meet on the screen too.
    const auto width = [&](const std::string& line) {
        // The text is swapped, measured and put back within one call, so the picture taken later
        // still shows the real stats.
        return bruno.Run([line] {
            Label& shown = *UI_Manager::Instance()->Marketplace->itemDetail_status_text;
            const std::string stats = std::exchange(shown.text, line);
            const float x = shown.NaturalSize().x;
            shown.text = stats;
            return x;
        });
    };
    EXPECT_EQ(width("iiiiiiiiii"), width("WWWWWWWWWW"));
    bruno.Picture("trade-market-purchase");
    Press(bruno, "#sell_state");
    EXPECT_FALSE(bruno.Sees("Galebrand"));
}

// Every answer to these lists carries all that they hold, so a client that asks hundreds of times in a frame would
// have the server write as many copies of the whole market; it is answered no faster than a window asks.
TEST_F(Marketplace, ListsAskedForOverAndOverAreAnsweredNoFasterThanAWindowAsks) {
    TestClient& bruno = Customer("Bruno");
    Give(bruno, {{"M0020", 300}});
    Give(bruno, std::vector<ItemStruct>(300, {"EB0103", 1}));
    Wait(20);
    // A sale names bag entries by GUID, so the hoods' GUIDs are gathered from the server's bag
    // first.
    List<ItemStruct> hoods = List<ItemStruct>::Empty();
    for (const auto& [guid, entry] : Character(bruno).ItemInServerbBag)
        if (entry->itemModelID == "EB0103")
            hoods.push_back({guid, 1});
    Send(bruno, [&](PlayerRPCManager& rpc) {
        rpc.SendSellSliptToServer(hoods);
        // Three hundred listings of one pelt, not one listing of three hundred, make the market
        // and Bruno's own list long; the hoods sold above do the same for the list of what he
        // sold.
        for (int listing = 0; listing < 300; ++listing)
            rpc.RegisterItemOnMarket(
                std::make_shared<ItemIdentifier>(ItemIdentifier{.itemModelID = "M0020", .itemQty = 1}), 5);
    });
    ASSERT_EQ(Character(bruno)._solditemsCollection.size(), 300U);

    // What comes in over that many seconds from those calls, beyond what comes in meanwhile without them.
    const auto answered = [&](float seconds, const std::function<void(PlayerRPCManager&)>& calls) {
        const auto received = [&] { return bruno.app.Get<NetworkClient>().Received().bytes; };
        Wait(10);
        std::uint64_t before = received();
        Wait(seconds);
        const std::uint64_t idle = received() - before;
        before = received();
        bruno.Run([&] { calls(*bruno.Player()->RPC); });
        Wait(seconds);
        // The subtraction is capped because the counts are unsigned: with 800 bytes while idle and
        // 500 after the calls, the result is 0 rather than a huge number.
        return received() - before - std::min(idle, received() - before);
    };
    const std::pair<const char*, void (PlayerRPCManager::*)()> lists[] = {
        {"the market", &PlayerRPCManager::RequestMarketPlaceItem},
        {"one's own listings", &PlayerRPCManager::RequestMarketPlaceSellItemList},
        {"what one sold", &PlayerRPCManager::RequestBuybackItems}};
    for (const auto& [list, ask] : lists) {
        SCOPED_TRACE(list);
        const std::uint64_t once = answered(1, [&](PlayerRPCManager& rpc) { (rpc.*ask)(); });
        // This also keeps the division below from meeting a zero.
        ASSERT_GT(once, 10'000U) << "each answer holds three hundred entries";
        const std::uint64_t flooded = answered(20, [&](PlayerRPCManager& rpc) {
            for (int again = 0; again < 500; ++again)
                (rpc.*ask)();
        });
        // The division drops the remainder, so 500 requests within twenty seconds may bring less
        // than eleven answers' worth of bytes.
        EXPECT_LE(flooded / once, 10U) << flooded << " bytes";
    }
    // Three lists are flooded one after another, yet the log holds a single line for Bruno.
    EXPECT_EQ(server.log.Count("Refused the lists that Bruno asked for"), 1);
}

}  // namespace
