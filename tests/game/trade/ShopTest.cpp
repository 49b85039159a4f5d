/*
 * Drives the town's shops from both ends: through the windows, by taps and typed amounts as a
 * player would, and by direct calls with bills that the window would not send. Coins and goods are
 * then compared between client and server, and in the long trade with the backend and the next
 * login as well. Other tests look at the windows themselves: where lists open, what an empty
 * filter says, and whether a receipt keeps clicks from the button behind it. One test walks the
 * item data instead, to see that crafts can be supplied and that buying and selling back makes no
 * profit.
 */
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/ScrollView.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/progression/GeneralProficiency.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/Quest.h"
#include "game/quests/server/ServerQuest.h"
#include "game/trade/SmithyRules.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/trade/server/Offers.h"
#include "tests/game/trade/TradeTest.h"

namespace {

using Shop = TradeTest;

// Returns a reference into the character, so that a test can set the rate in place. A missing
// proficiency or one of another type throws rather than giving a null.
PurchaseProficiency& Haggling(CharacterData& character) {
    return dynamic_cast<PurchaseProficiency&>(*character._characterProficiencies.at(Proficiency::Purchase));
}

TEST_F(Shop, BuyingSellingAndBuyingBackAgreeWithTheNextLogin) {
    TestClient& alice = Customer();
    Give(alice, {{"M0020", 5}, {"M0021", 2}, {"WR0101", 1}, {"MISC001", 1}});
    SetCoins(alice, 250);
    // The rate is set in the server's character and in the client's own copy, so that the price on
    // show and the coins taken go by the same 5%.
    Haggling(Character(alice))._itemDiscountrate = Haggling(*alice.Player()->CharacterData)._itemDiscountrate = 5;

    Visit(alice, Merchant, "Merchant");
    Press(alice, "Consumables", "Small Health Potion");
    // The typed 99 is cut to what the coins cover at full price: 250 / 20 gives 12, though 13
    // would cost only 247 after the discount. Twelve cost 240 less 12, so 228.
    TypeInto(alice, "#shop_InputAmount", "99");
    EXPECT_TRUE(alice.Sees("228")) << "twelve potions, less 5%";
    alice.Picture("trade-shop-goods");
    // The first Buy leaves 22 coins, the second takes a single potion for 19 and leaves 3, and the
    // third is refused. That makes the 13 potions counted below.
    Press(alice, "Buy", "#Recive_Confirm_BTN", "Buy", "#Recive_Confirm_BTN", "Buy");
    EXPECT_TRUE(alice.Sees("Not enought cash."));
    EXPECT_EQ(Held(alice)[CoinItemId], 3);

    Press(alice, "#Sell_Stage_BTN");
    EXPECT_FALSE(Widget(alice, "MISC001")->IsActiveSelf());
    TapInBag(alice, "WR0101");
    TapInBag(alice, "M0020");
    // One press of the increase button takes the amount from one to two, so three of the five
    // pelts stay. The sword, a single piece, goes into the sale without asking for an amount.
    Press(alice, "#PopUp_amount_IncreaseBTN", "#PopUp_Confirm_BTN");
    TapInBag(alice, "M0021");
    Press(alice, "#PopUp_amount_MaxBTN", "#PopUp_Confirm_BTN");
    alice.Picture("trade-shop-sell");
    Press(alice, "#sell_Sell_BTN");
    EXPECT_TRUE(alice.Sees("Do you want to sell these item for 284 coin ?"));
    // A copy of the entry, taken while the bag still holds the sword, to compare with the one that
    // comes back.
    const ItemIdentifier sword = *Entry(alice, "WR0101");
    Press(alice, "#PopUp_Confirm_BTN", "#Recive_Confirm_BTN");
    EXPECT_EQ(Held(alice), (Holdings{{CoinItemId, 287}, {"C0001", 13}, {"M0020", 3}, {"MISC001", 1}}));

    Press(alice, "Buy back", "Galebrand");
    alice.Picture("trade-shop-buyback");
    Press(alice, "Buy", "#Recive_Confirm_BTN");
    EXPECT_FALSE(alice.Sees("Galebrand"));
    EXPECT_EQ(Entry(alice, "WR0101")->status, sword.status);
    EXPECT_EQ(Entry(alice, "WR0101")->itemElemental.size(), 1u);
    Press(alice, "Boar Tusk", "Buy", "#Recive_Confirm_BTN", "#shop_Close_BTN");
    // Two pelts and one tusk were never bought back, so an empty collection here means that they
    // do not outlast the closed window.
    EXPECT_TRUE(Character(alice)._solditemsCollection.empty());
    ExpectBagWhole(alice);

    // A later add must build on the bought-back stack.
    Give(alice, {{"M0021", 4}});
    // The sword and one tusk cost 273 of the 287 coins. The tusk bought back and the four given
    // after it make five.
    const Holdings after{{CoinItemId, 14}, {"C0001", 13}, {"M0020", 3}, {"M0021", 5}, {"MISC001", 1}, {"WR0101", 1}};
    EXPECT_EQ(Held(alice), after);
    EXPECT_EQ(Stored(alice), after);
    EXPECT_EQ(Held(Rejoin(alice)), after);
}

TEST_F(Shop, ABillCountsOnceTowardsAGoalOfCollectingWhatItBuys) {
    TestClient& alice = Customer();
    // The same quest object goes into the master data and into the local pointer, so what is
    // filled in below is what the server loads.
    const auto quest = MasterData().questMasterData["Errand"] = std::make_shared<QuestScriptable>();
    quest->id = quest->quest_id = quest->quest_title = "Errand";
    quest->subQuestArray = {
        {.objectiveType = ObjectiveType::collection, .objectiveQuestArray = {{.objectiveID = "C0001", .required = 2}}}};
    // The backend knows nothing of this quest, and takes its writes on trust.
    server.web.fate = [](const HttpRequest& sent) {
        return sent.url.find("quest") != std::string::npos ? HttpFate::Answer(200, R"({"status":true})") : HttpFate{};
    };
    Server().Quest->LoadQuestQuest(OnServer(alice)->Owner(), "Errand", true);
    SetCoins(alice, 250);

    Visit(alice, Merchant, "Merchant");
    Press(alice, "Consumables", "Small Health Potion");
    TypeInto(alice, "#shop_InputAmount", "3");
    Press(alice, "Buy", "#Recive_Confirm_BTN");
    ASSERT_EQ(Held(alice)["C0001"], 3);
    // The goal asks for two, so one unit leaves it open, where counting all three potions would
    // have met it.
    const QuestPtr errand = OnServer(alice)->CharacterQuest->GetQuestPlayer("Errand");
    ASSERT_TRUE(errand);
    EXPECT_EQ(errand->subQuests.at(0).objectiveList.at(0).progress, 1) << "one unit a bill, whatever its quantity";
}

TEST_F(Shop, WhatSoldForNothingIsBoughtBackOneAtATime) {
    TestClient& alice = Customer();
    Give(alice, {{"TF006", 3}});
    SetCoins(alice, 10);
    Visit(alice, Merchant, "Merchant");
    Press(alice, "#Sell_Stage_BTN");
    TapInBag(alice, "TF006");
    Press(alice, "#PopUp_amount_MaxBTN", "#PopUp_Confirm_BTN", "#sell_Sell_BTN", "#PopUp_Confirm_BTN",
          "#Recive_Confirm_BTN");
    ASSERT_FALSE(Held(alice).contains("TF006"));

    // Max and Increase both leave the amount at one here, so one of the three comes back and the
    // window still offers two.
    Press(alice, "Buy back", "Rotten Food", "#shop_Max_BTN", "#shop_Increase_BTN", "Buy", "#Recive_Confirm_BTN");
    EXPECT_EQ(Held(alice)["TF006"], 1);
    EXPECT_EQ(Held(alice)[CoinItemId], 10);
    EXPECT_TRUE(alice.Sees("Purchase up to 2"));
}

TEST_F(Shop, RefusesWhatTheWindowWouldNotSend) {
    TestClient& alice = Customer();
    Give(alice, {{"M0020", 5}, {"M0021", 1}, {"WB0101", 1}, {"MISC001", 1}});
    SetCoins(alice, 59);
    // Only the server's rate is set, as the bills below go to it directly and no window has to
    // show a price.
    Haggling(Character(alice))._itemDiscountrate = 10;
    Equip(alice, "WB0101");
    Entry(alice, "M0021")->isLocked = true;
    const auto guid = [&](const char* model) { return Entry(alice, model)->itemGUID; };
    const Text pelts = guid("M0020");
    const Holdings before = Held(alice);

    // Three potions cost 60, or 54 after the discount, and are refused with 59 coins: the full
    // price must be at hand. The huge quantity times 20 is 4294967300, which wraps to 4 in 32 bits
    // and would then seem affordable.
    const std::vector<ItemStruct> bills{{"C0001", 3}, {"C0001", 0},   {"C0001", -1},     {"C0001", 214748365},
                                        {"M0020", 1}, {"MISC001", 1}, {CoinItemId, 500}, {"none", 1}};
    // A slip is taken whole or not at all. The first asks for six of five pelts in two lines that
    // would each pass alone; the second and third pair a good line with a bad one. The rest name a
    // model instead of a GUID, a locked entry, a worn one, and one that may not be sold.
    const std::vector<List<ItemStruct>> sales{
        {{pelts, 3}, {pelts, 3}}, {{pelts, 1}, {pelts, -1}}, {{pelts, 1}, {"none", 1}}, {{"M0020", 1}},
        {{guid("M0021"), 1}},     {{guid("WB0101"), 1}},     {{guid("MISC001"), 1}}};
    Send(alice, [&](PlayerRPCManager& rpc) {
        for (const ItemStruct& bill : bills)
            rpc.SendBillToServer(bill);
        for (const List<ItemStruct>& sale : sales)
            rpc.SendSellSliptToServer(sale);
        // Nothing has been sold yet, as the slips above were all refused, so there is nothing to
        // buy back.
        rpc.SendBuybackitemBillToServer({pelts, 1});
    });
    EXPECT_EQ(Held(alice), before);

    // Two sales empty the stack and add up under its old GUID, so four can come back at once, more
    // than either sale held. The 6, 0 and -1 before it are refused, and so is the 2 after it, with
    // one pelt left.
    Send(alice, [&](PlayerRPCManager& rpc) {
        rpc.SendSellSliptToServer({{pelts, 2}});
        rpc.SendSellSliptToServer({{pelts, 3}});
        for (const int qty : {6, 0, -1, 4, 2})
            rpc.SendBuybackitemBillToServer({pelts, qty});
    });
    EXPECT_EQ(Held(alice)["M0020"], 4);
    // One pelt is still there to buy back, so here it is the three coins that fall short.
    SetCoins(alice, 3);
    Send(alice, [&](PlayerRPCManager& rpc) { rpc.SendBuybackitemBillToServer({pelts, 1}); });
    EXPECT_EQ(Held(alice)["M0020"], 4);

    // Ninety coins just cover three at the full 30 each; the 10% then comes off the bill, so 81
    // are paid and 9 stay.
    SetCoins(alice, 90);
    Send(alice, [](PlayerRPCManager& rpc) { rpc.SendBillToServer({"EB0103", 3}); });
    EXPECT_EQ(Held(alice)["EB0103"], 3);
    EXPECT_EQ(Held(alice)[CoinItemId], 9);
}

TEST_F(Shop, ListsOpenAtTheirFirstRowAfterAnyScrollInAnotherTabOrVisit) {
    TestClient& alice = Customer();
    List<ItemStruct> veils;
    // Forty separate entries make the bag long enough to scroll in the last case.
    veils.insert(veils.end(), 40, {"EB0603", 1});
    Give(alice, veils);

    using Content = Ref<Object> (*)();
    // Looked up anew at each call, on the client's side, because a list's content may have moved
    // into another window since.
    const auto list = [&](Content content) {
        return alice.Run([&] { return content()->GetComponentInParents<ScrollView>(); });
    };
    const auto scrollDown = [&](Content content) {
        const Vec2 middle = alice.Run([&] { return WidgetOf(list(content)->GetObject()).ScreenPosition(); });
        alice.Drag(middle + Vec2(0, 150), middle - Vec2(0, 150), 0.3f);
        Wait(1);
        ASSERT_LT(alice.Run([&] { return list(content)->Value(); }), 1.0f) << "the list is long enough to scroll";
    };
    // A value of 1 is the top of the list, and it must be exactly that, not merely close.
    const auto atTop = [&](Content content) { return alice.Run([&] { return list(content)->Value(); }) == 1.0f; };

    const Content goods = [] { return ShopManager::Instance()->UI->shopContent; };
    const Content recipes = [] { return BlackSmith_Manager::Instance()->UI->CraftItem_containers; };
    const Content bag = [] { return InventoryManager::Instance()->UI->itemContainers; };
    // The first step opens the window that holds the list, the second leaves the list and comes
    // back to it. The scrolling is done between the two.
    struct Case {
        const char* name;
        Content scrolled;
        std::function<void()> before, away;
    };
    const Case cases[] = {
        {"the goods, back from a filter", goods, [&] { Visit(alice, Merchant, "Merchant"); },
         [&] { Press(alice, "Weapons", "All"); }},
        {"the goods, back from selling", goods, [&] { Visit(alice, Merchant, "Merchant"); },
         [&] { Press(alice, "Sell", "Shop"); }},
        {"the goods, at another visit", goods, [&] { Visit(alice, Merchant, "Merchant"); },
         [&] {
             Press(alice, "#shop_Close_BTN");
             Visit(alice, Merchant, "Merchant");
             alice.Picture("trade-shop-opened-again");
         }},
        {"the recipes, back from a filter", recipes, [&] { Visit(alice, Blacksmith, "Blacksmith"); },
         [&] { Press(alice, "#Weapon_BTN", "#All_BTN"); }},
        {"the bag, lent to the shop", bag, [&] { Press(alice, "#TRH_inventoryButton"); },
         [&] {
             Press(alice, "#inventoryCloseButton");
             Visit(alice, Merchant, "Merchant");
             Press(alice, "Sell");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.before();
        scrollDown(test.scrolled);
        test.away();
        EXPECT_TRUE(atTop(test.scrolled));
        // Out of every window, for the next case.
        for (const char* close : {"#shop_Close_BTN", "#CloseButton"})
            if (alice.CanTap(close))
                Press(alice, close);
    }
}

// Each shop of the town under each filter: the goods that the filter leaves, with the hint to choose one beside them,
// or, where it leaves none, a line that says so in the hint's place.
TEST_F(Shop, AFilterThatLeavesNoGoodsSaysSoBesideTheEmptyList) {
    TestClient& alice = Customer();
    const std::pair<const char*, Vec3> shops[] = {
        {"Marla", Merchant}, {"Corin", Market}, {"Bram", Cook}, {"Gorm", Blacksmith}};
    int empty = 0;
    for (const auto& [who, place] : shops) {
        Visit(alice, place, std::string(who) == "Gorm" ? "Shop" : "Merchant");
        for (const char* filter : {"Weapons", "Armour", "Consumables", "Materials", "All"}) {
            SCOPED_TRACE(fmt::format("{}'s {}", who, filter));
            Press(alice, filter);
            // Rows are counted by whether they are active, so goods that a filter has only hidden
            // do not count as shown.
            const int shown = alice.Run([] {
                return static_cast<int>(
                    std::ranges::count_if(ShopManager::Instance()->UI->shopContent->Children(),
                                          [](const Ref<Object>& row) { return row->IsActiveSelf(); }));
            });
            empty += shown == 0;
            EXPECT_EQ(alice.Sees("Choose an item to see its price."), shown > 0);
            EXPECT_EQ(alice.Sees("Nothing of this kind is for sale here."), shown == 0);
            if (shown == 0 && std::string(who) == "Corin" && std::string(filter) == "Armour")
                alice.Picture("trade-shop-a-filter-with-nothing");
        }
        Press(alice, "#shop_Close_BTN");
    }
    // Of the twenty pairs of shop and filter at least four must be empty, or the line for an empty
    // list would hardly have been tried.
    EXPECT_GE(empty, 4) << "filters that leave a list empty were tried";
    // And whole on the smaller screen.
    alice.Run([] { Service<Screen>().SetSize(1024, 768); });
    Visit(alice, Market, "Merchant");
    Press(alice, "Armour");
    EXPECT_TRUE(alice.Sees("Nothing of this kind is for sale here."));
    alice.Picture("trade-shop-a-filter-with-nothing-1024");
}

TEST_F(Shop, TheTownSuppliesEveryCraftAndBuysForLessThanItSells) {
    const auto isSold = [](const std::string& id) { return FindOffer(ItemCollectionName::Shop, id) != nullptr; };
    for (const auto& [id, item] : MasterData().ItemDataBase) {
        SCOPED_TRACE(id);
        // Strictly less than half: goods sold at 20 may bring at most 9. The margin also stands
        // above any discount of up to half.
        if (isSold(id))
            EXPECT_LT(item->sellPrice * 2, item->buyPrice);
        // Checked both ways: nothing marked craftable lacks an offer, and no offer stands for an
        // item that is not marked.
        EXPECT_EQ(item->isCraftable, FindOffer(ItemCollectionName::Craft, id) != nullptr);
        if (item->mainType == MainType::Equipable) {
            EXPECT_TRUE(isSold(Smithy::GetTierMineral(item->rarity)));
            // The materials of the first refine, from level 0. An entry with quantity 0 is in that
            // list too, and must be for sale like the others.
            EXPECT_TRUE(
                std::ranges::all_of(Smithy::GetRefineRequireMaterial(item->rarity, 0), isSold, &ItemStruct::itemId));
        }
        if (id.starts_with("TF"))
            EXPECT_TRUE(
                std::ranges::all_of(Smithy::CraftDataOf(item.get())->requireMaterials, isSold, &ItemStruct::itemId));
    }
}

}  // namespace

// Runs its tests at the frame rate given as the parameter. The rate is set in the constructor,
// before a test body brings in a client.
class ShopReceipt : public TradeTest, public testing::WithParamInterface<int> {
protected:
    ShopReceipt() { RunClientsAt(static_cast<float>(GetParam())); }
};

// The receipt after a purchase stands over the whole window: a click where Buy lies behind it buys nothing, at the
// trader's stall and at the cook's fire, by a tap and by the mouse as a window system tells of it (the pointer comes to
// its place with each change of the button), quickly, within a frame or slowly.
TEST_P(ShopReceipt, TakesTheClicksMeantForWhatLiesBehindIt) {
    TestClient& alice = Customer();
    // The coins must last for eight purchases, four ways of clicking at each of two shops, as each
    // way first has to buy something.
    SetCoins(alice, 200);
    // Pixels from the bottom left, as the interface counts them.
    const auto mouse = [&](Vec2 at, bool oneFrame, float held) {
        const auto button = [&](bool down) {
            Service<Input>().MoveMouse(at, {0, 0});
            Service<Input>().SetButton(Control::MouseLeft, down);
        };
        alice.Run([&] {
            // For a click within a frame, press and release are both sent in one call, before the
            // client runs on; the later release then changes nothing.
            button(true);
            if (oneFrame)
                button(false);
        });
        Wait(held);
        alice.Run([&] { button(false); });
    };
    const std::pair<const char*, std::function<void(Vec2)>> ways[] = {
        {"a tap",
         [&](Vec2 at) {
             // A drag counts its pixels from the top, the interface from the bottom: on a screen
             // 720 high, 100 becomes 620. A drag that ends where it began, in no time, is a tap.
             const Vec2 fromTheTop(at.x, alice.Run([] { return Service<Screen>().Size().y; }) - at.y);
             alice.Drag(fromTheTop, fromTheTop, 0);
         }},
        {"a click", [&](Vec2 at) { mouse(at, false, 0.1f); }},
        {"a click within a frame", [&](Vec2 at) { mouse(at, true, 0.1f); }},
        {"a slow click", [&](Vec2 at) { mouse(at, false, 0.4f); }},
    };
    const std::tuple<const char*, Vec3, const char*, const char*> shops[] = {
        {"the trader's", Merchant, "Consumables", "Small Health Potion"},
        {"the cook's", Cook, "All", "Rabbit"},
    };
    for (const auto& [shop, place, filter, goods] : shops) {
        Visit(alice, place, "Merchant");
        Press(alice, filter, goods);
        for (const auto& [way, click] : ways) {
            SCOPED_TRACE(fmt::format("{} at {} shop", way, shop));
            // Read while the button is still in the open; the same pixel is clicked again once the
            // receipt lies over it.
            const Vec2 buy = alice.Run(
                [] { return WidgetOf(ShopManager::Instance()->UI->shop_Buy_BTN->GetObject()).ScreenPosition(); });
            // The same way buys while nothing lies over Buy.
            click(buy);
            Wait(0.4f);
            ASSERT_TRUE(alice.CanTap("#Recive_Confirm_BTN")) << "bought";
            // Taken after the first purchase, so a change from here on can only come from the
            // second click.
            const int coins = Held(alice)[CoinItemId];
            alice.Picture(fmt::format("trade-shop-receipt-{}-{}", GetParam(), goods));
            EXPECT_FALSE(alice.CanTap("#shop_Buy_BTN"));
            click(buy);
            Wait(1);
            EXPECT_EQ(Held(alice)[CoinItemId], coins) << "the click behind the receipt bought again";
            // The click may itself have closed the receipt. Where it did not, the receipt is
            // closed here so that the next way starts with Buy uncovered.
            if (alice.CanTap("#Recive_Confirm_BTN"))
                Press(alice, "#Recive_Confirm_BTN");
        }
        Press(alice, "#shop_Close_BTN");
    }
}

// A click held for 0.1 s lasts about one and a half frames at 15 a second and six at 60, so press
// and release fall differently among the frames.
INSTANTIATE_TEST_SUITE_P(FramesASecond, ShopReceipt, testing::Values(15, 60));
