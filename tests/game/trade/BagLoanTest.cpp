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
    TapInBag(alice, "WB0101");
    Press(alice, "#CloseButton");
    ExpectBagWhole(alice);

    Visit(alice, CookingFire, "Cook");
    TapInBag(alice, "M0101");
    Press(alice, "Add", "#Leave_BTN");
    ExpectBagWhole(alice);

    // What enters the bag during a loan is lent too.
    Visit(alice, Market, "Merchant");
    Press(alice, "#Sell_Stage_BTN", "Select all");
    Give(alice, {{"WB0201", 1}});
    TapInBag(alice, "WB0201");
    EXPECT_TRUE(Widget(alice, "WB0201")->IsSelected());
    Press(alice, "#shop_Close_BTN", "Marketplace", "#sell_state");
    TapInBag(alice, "M0101");
    Press(alice, "#close_button");
    ExpectBagWhole(alice);

    Press(alice, "#TRH_inventoryButton");
    TapInBag(alice, "WB0101");
    Press(alice, "#equipButton");
    EXPECT_EQ(Character(alice).MainWeaponId(), "WB0101");
}

}  // namespace
