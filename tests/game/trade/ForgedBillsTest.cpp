#include "engine/base/Strings.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/progression/GeneralProficiency.h"
#include "game/trade/ShopDiscount.h"
#include "game/trade/SmithyRules.h"
#include "tests/game/trade/TradeTest.h"

namespace {

class ForgedBills : public TradeTest {
protected:
    /// What a bill for that many units takes from the character's coins.
    int PriceOf(TestClient& client, const std::string& model, int qty) {
        const int total = MasterData().GetItemData(model)->buyPrice * qty;
        return total - ProficiencyShopItemDiscount(ShopDiscountRate(Character(client)), total);
    }

    /// Every inventory request waits that long before the backend takes it, and again before its answer comes.
    void SlowBackend(float seconds) {
        server.web.fate = [seconds](const HttpRequest& request) {
            const bool inventory = Contains(request.url, "inventory") || Contains(request.url, "unique-item");
            return inventory ? HttpFate{.requestSeconds = seconds, .replySeconds = seconds} : HttpFate{};
        };
    }
};

// Each bill, sale, buy-back and craft is sent twice in one frame, with the goods for one, while the backend has not
// yet stored the first; then the player stays, leaves, or is cut off with those writes still waiting. The coins pay
// for exactly what arrives, once, and the next login finds the same.
TEST_F(ForgedBills, SentTwiceAtOnceWhileTheBackendIsSlowTheyPayOnceForWhatArrivesAndTheNextLoginAgrees) {
    enum class Then { Stays, Leaves, IsCutOff, IsCutOffAndComesBackAtOnce };
    const std::pair<Then, const char*> endings[] = {{Then::Stays, "Alice"},
                                                    {Then::Leaves, "Bruno"},
                                                    {Then::IsCutOff, "Cara"},
                                                    {Then::IsCutOffAndComesBackAtOnce, "Dora"}};
    for (const auto& [then, name] : endings) {
        SCOPED_TRACE(name);
        server.web.fate = nullptr;
        TestClient& player = Customer(name);
        Give(player, {{"M0003", 3}, {"M0002", 2}, {"M0020", 5}});
        SetCoins(player, 1000);
        auto& crafting =
            dynamic_cast<CraftProficiency&>(*Character(player)._characterProficiencies.at(Proficiency::Crafting));
        crafting._perfectCraftRate = 0;
        const Text ore = Entry(player, "M0003")->itemGUID, timber = Entry(player, "M0002")->itemGUID,
                   pelts = Entry(player, "M0020")->itemGUID;

        Holdings expected = Held(player);
        expected[CoinItemId] -= 2 * PriceOf(player, "EB0103", 1) + 2 * PriceOf(player, "M0001", 2) +
                                int(Smithy::CraftFee(MasterData().GetItemData("WB0101")->rarity, 1));
        expected["EB0103"] += 2;
        expected["M0001"] += 4;
        expected["WB0101"] += 1;
        expected.erase("M0003");
        expected.erase("M0002");

        SlowBackend(0.4f);
        Send(player, [&](PlayerRPCManager& rpc) {
            for (int twice = 0; twice < 2; ++twice) {
                rpc.SendBillToServer({"EB0103", 1});
                rpc.SendBillToServer({"M0001", 2});
                rpc.SendCraftBillToServer({{ore, 3}, {timber, 2}}, {"WB0101", 1}, false);
                rpc.SendSellSliptToServer({{pelts, 3}});
                rpc.SendBuybackitemBillToServer({pelts, 3});
            }
        });

        if (then == Then::Stays) {
            Wait(30);
            EXPECT_EQ(Held(player), expected);
        } else if (then == Then::Leaves) {
            Leave(player);
        } else {
            Kill(player);
            if (then == Then::IsCutOff)
                Wait(10);
        }
        if (then != Then::IsCutOffAndComesBackAtOnce)
            server.web.fate = nullptr;
        EXPECT_EQ(Held(then == Then::Stays ? Rejoin(player) : Join(name)), expected);
    }
}

// A sale and its buy-back cost nothing, and each changes the bag; sent two hundred times a frame for a second, their
// writes must still come no faster than the backend takes them, or they would keep it busy for a quarter of an hour
// and the player's save would wait behind them all.
TEST_F(ForgedBills, SoldAndBoughtBackThousandsOfTimesTheWritesKeepUpAndTheSaveDoesNotWait) {
    TestClient& player = Customer("Eve");
    Give(player, {{"M0020", 5}, {"EB0103", 1}});
    const Text pelts = Entry(player, "M0020")->itemGUID, hood = Entry(player, "EB0103")->itemGUID;
    const Holdings held = Held(player);
    int requests = 0;
    server.web.fate = [&](const HttpRequest& request) {
        requests += Contains(request.url, "inventory") || Contains(request.url, "unique-item");
        return HttpFate{.requestSeconds = 0.01f, .replySeconds = 0.01f};
    };
    for (int frame = 0; frame < 30; ++frame) {
        player.Run([&] {
            PlayerRPCManager& rpc = *player.Player()->RPC;
            for (int pair = 0; pair < 100; ++pair)
                for (const Text& guid : {pelts, hood}) {
                    rpc.SendSellSliptToServer({{guid, 1}});
                    rpc.SendBuybackitemBillToServer({guid, 1});
                }
        });
        Step();
    }
    Wait(10);
    const int written = requests;
    Wait(10);
    EXPECT_EQ(requests, written) << "writes still wait";
    EXPECT_LT(written, 100);
    EXPECT_EQ(Held(player), held);
    EXPECT_EQ(Held(Rejoin(player)), held);
}

}  // namespace
