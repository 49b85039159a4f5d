/*
 * Checks that the windows which borrow the player's bag give it back complete, however they are
 * left. The first test walks one fixed route, during which a new piece arrives in the middle of a
 * loan. The second goes through the list from Windows in shuffled orders and leaves each window
 * either halfway or after more steps. Both call ExpectBagWhole after a window closes, so that
 * damage shows before the next one opens.
 */
#include <random>

#include "tests/game/trade/TradeTest.h"

namespace {

using BorrowedBag = TradeTest;

TEST_F(BorrowedBag, ComesBackWholeFromEveryWindowLeftHalfway) {
    TestClient& alice = Customer();
    Give(alice, {{"WB0101", 1}, {"M0101", 2}, {"MISC001", 1}});

    Visit(alice, Blacksmith, "Blacksmith");
    Press(alice, "#RepairState", "#RefinementState", "#Material");
    EXPECT_FALSE(Widget(alice, "M0101")->IsActiveSelf()) << "a bag tab shows nothing that cannot be refined";
    Press(alice, "#MainWeapon");
    // The sword is chosen for refining but not refined, so the window closes with it still on the
    // bench.
    TapInBag(alice, "WB0101");
    Press(alice, "#CloseButton");
    ExpectBagWhole(alice);

    Visit(alice, CookingFire, "Cook");
    TapInBag(alice, "M0101");
    // Added to the dish, then left there uncooked.
    Press(alice, "Add", "#Leave_BTN");
    ExpectBagWhole(alice);

    // What enters the bag during a loan is lent too.
    Visit(alice, Market, "Merchant");
    Press(alice, "#Sell_Stage_BTN", "Select all");
    // This piece arrives after everything was selected, so the tap on it is what has to select it.
    Give(alice, {{"WB0201", 1}});
    TapInBag(alice, "WB0201");
    EXPECT_TRUE(Widget(alice, "WB0201")->IsSelected());
    Press(alice, "#shop_Close_BTN", "Marketplace", "#sell_state");
    TapInBag(alice, "M0101");
    Press(alice, "#close_button");
    ExpectBagWhole(alice);

    // Last comes the bag's own window, where a sword that other windows had borrowed must still be
    // there to equip.
    Press(alice, "#TRH_inventoryButton");
    TapInBag(alice, "WB0101");
    Press(alice, "#equipButton");
    EXPECT_EQ(Character(alice).MainWeaponId(), "WB0101");
}

/// Every window that shows the bag, each with a way through it and a way out halfway.
class EveryWindow : public TradeTest {
protected:
    // A visit opens its window and closes it again, so that any other can follow.
    struct Window {
        const char* name;
        std::function<void(bool halfway)> visit;
    };

    // The visits choose, add and switch tabs, but confirm no sale, craft or other deal, so one
    // filling of the bag lasts for all rounds. They keep a reference to the client, which must
    // outlive them.
    std::vector<Window> Windows(TestClient& alice) {
        return {
            {"bag",
             [&](bool halfway) {
                 Press(alice, "#TRH_inventoryButton", "#Material");
                 TapInBag(alice, "M0101");
                 if (!halfway) {
                     Press(alice, "#All");
                     TapInBag(alice, "WB0101");
                 }
                 Press(alice, "#inventoryCloseButton");
             }},
            {"shop",
             [&](bool halfway) {
                 Visit(alice, Merchant, "Merchant");
                 Press(alice, "#Sell_Stage_BTN");
                 TapInBag(alice, "WB0101");
                 if (!halfway)
                     Press(alice, "Select all", "Clear", "#BuyBack_Stage_BTN", "#Shop_Stage_BTN");
                 Press(alice, "#shop_Close_BTN");
             }},
            {"smithy",
             [&](bool halfway) {
                 Visit(alice, Blacksmith, "Blacksmith");
                 Press(alice, "#RefinementState");
                 TapInBag(alice, "WB0101");
                 if (!halfway) {
                     Press(alice, "#equipButton", "#RepairState", "#CraftState", "Traveller's Sword");
                     Press(alice, "#equipButton");
                 }
                 Press(alice, "#CloseButton");
             }},
            {"smithy's shop",
             [&](bool halfway) {
                 Visit(alice, Blacksmith, "Shop");
                 Press(alice, "#Sell_Stage_BTN");
                 TapInBag(alice, "WB0201");
                 if (!halfway)
                     Press(alice, "#Shop_Stage_BTN", "#Sell_Stage_BTN");
                 Press(alice, "#shop_Close_BTN");
             }},
            {"cooking",
             [&](bool halfway) {
                 Visit(alice, CookingFire, "Cook");
                 TapInBag(alice, "M0101");
                 Press(alice, "Add");
                 if (!halfway) {
                     TapInBag(alice, "M0101");
                     Press(alice, "#Stage_Recipe_BTN", "#Stage_Ingredient_BTN");
                 }
                 Press(alice, "#Leave_BTN");
             }},
            {"marketplace",
             [&](bool halfway) {
                 Visit(alice, Market, "Marketplace");
                 Press(alice, "#sell_state");
                 TapInBag(alice, "M0101");
                 if (!halfway)
                     Press(alice, "#purchase_state", "#history_state", "#sell_state");
                 Press(alice, "#close_button");
             }},
        };
    }
};

TEST_F(EveryWindow, LeavesTheBagWholeInAnyOrder) {
    TestClient& alice = Customer();
    // The visits tap WB0101, WB0201 and M0101, so the bag must hold these whatever the order.
    Give(alice, {{"WB0101", 1}, {"WB0201", 1}, {"M0101", 2}, {"MISC001", 1}, {"M0003", 3}});
    std::vector<Window> windows = Windows(alice);
    // The list is not put back between seeds: seed 3 shuffles the order that seed 2 left. To
    // repeat a failure, run the seeds before it too.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(seed);
        std::ranges::shuffle(windows, random);
        for (const Window& window : windows) {
            // Drawn from the same generator as the shuffle, so a seed settles both the order and
            // the way out.
            const bool halfway = random() % 2 == 0;
            SCOPED_TRACE(fmt::format("seed {}, {}{}", seed, window.name, halfway ? ", left halfway" : ""));
            window.visit(halfway);
            ExpectBagWhole(alice);
        }
    }
}

}  // namespace
