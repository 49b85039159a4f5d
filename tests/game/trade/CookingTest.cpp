#include "engine/input/Input.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/trade/TradeTest.h"

namespace {

using Cooking = TradeTest;

// The picker cannot be used in recipe mode, and the recipe decides how it is cooked, so its method is the one shown.
TEST_F(Cooking, ARecipeInThePotShowsItsOwnMethod) {
    TestClient& alice = Customer();
    Visit(alice, CookingFire, "Cook");
    Press(alice, "Recipes", "Rabbit Pie", "Add");
    alice.Run([] {
        const Cooking_Manager& cook = *Cooking_Manager::Instance();
        const Image& shown = *UI_Manager::Instance()->Cooking_PopUp->Main_Method_IMG;
        EXPECT_EQ(cook.currentMethod, CookMethod::Boil);
        EXPECT_TRUE(shown.GetObject().IsActive());
        EXPECT_EQ(shown.picture, cook.icon_Bake);
    });
}

// By taps alone, as a newcomer at the pot: a look at the recipes while the methods fly out, and back.
TEST_F(Cooking, AfterALookAtTheRecipesTheMethodsAreAtHandForTheRabbit) {
    TestClient& alice = Customer();
    Give(alice, {{"M0101", 1}});
    alice.Run(Cooking_Manager::Instance)->cookbook.Successrate = 1;
    Visit(alice, CookingFire, "Cook");
    Press(alice, "Recipes");
    EXPECT_FALSE(alice.CanTap("#Grill_Method_BTN")) << "a recipe decides its own method";
    Press(alice, "Ingredients");
    alice.Picture("trade-cook-back");
    EXPECT_TRUE(alice.CanTap("#Grill_Method_BTN")) << "the methods went with the tab";

    TapInBag(alice, "M0101");
    Press(alice, "Add", "#Grill_Method_BTN", "#Cooking_BTN");
    alice.Expect("Rabbit Skewer X 1", 3);
    Press(alice, "#Recive_Confirm_BTN");
    Holdings held = Held(alice);
    EXPECT_EQ(std::pair(held["TF104"], held["M0101"]), std::pair(1, 0));

    // Once a method is chosen the picker is closed, and stays so across the tabs.
    Press(alice, "Recipes", "Ingredients");
    EXPECT_FALSE(alice.CanTap("#Grill_Method_BTN"));
    alice.Run([] {
        const Image& shown = *UI_Manager::Instance()->Cooking_PopUp->Main_Method_IMG;
        EXPECT_EQ(shown.picture, Cooking_Manager::Instance()->icon_Grill);
    });
}

// By the mouse on a desktop, with what a newcomer brings to Bram from the glade and the smithy, and the Rabbit bought
// at his larder: the pointer jumps onto the Rabbit, and its button goes down and up over frames, or all in one frame
// as a desktop's events can arrive together.
TEST_F(Cooking, AClickOfTheMouseOnTheRabbitOpensItsDescriptionAndAddPutsItInThePot) {
    static const Vec3 Bram{627.5f, 29.6f, 766.7f};
    for (const auto& [rate, inOneFrame, who] : {std::tuple{15.0f, true, "Alice"}, {60.0f, false, "Bea"}}) {
        SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, inOneFrame ? "clicked in one frame" : "held"));
        RunClientsAt(rate);
        TestClient& alice = Customer(who);
        Give(alice, {{"M0021", 1}, {"M0003", 3}, {"M0002", 2}});
        SetCoins(alice, 20);
        alice.Run(Cooking_Manager::Instance)->cookbook.Successrate = 1;
        Visit(alice, Bram, "Merchant");
        Press(alice, "Rabbit", "Buy", "#Recive_Confirm_BTN", "#shop_Close_BTN");
        Visit(alice, CookingFire, "Cook");

        alice.Run([] { Service<Input>().MoveMouse({1200, 80}, Vec2(0)); });
        Wait(0.1f);
        const Ref<BaseItem> rabbit = Widget(alice, "M0101");
        const auto ontoTheRabbit = [&] {
            Service<Input>().MoveMouse(WidgetTree::AppearanceOf(rabbit->GetObject()).ToScreen(Vec2(0)), Vec2(0));
        };
        if (inOneFrame) {
            alice.Run([&] {
                ontoTheRabbit();
                Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), true);
                Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), false);
            });
        } else {
            alice.Run(ontoTheRabbit);
            Wait(0.1f);
            alice.Key("mouse-left", 0.06f);
        }
        Wait(0.4f);
        alice.Picture(fmt::format("trade-cook-click-{}", rate));
        ASSERT_TRUE(alice.Sees("Lean and quick to cook.") && alice.CanTap("Add"))
            << "the Rabbit's description opens with its Add";

        Press(alice, "Add");
        EXPECT_TRUE(alice.CanTap("#Cooking_BTN")) << "the Rabbit is in the main slot";
        Press(alice, "#Grill_Method_BTN", "#Cooking_BTN");
        alice.Expect("Rabbit Skewer X 1", 3);
        Press(alice, "#Recive_Confirm_BTN", "#Leave_BTN");
        Holdings held = Held(alice);
        EXPECT_EQ(std::tuple(held["TF104"], held["M0101"], held[CoinItemId]), std::tuple(1, 0, 10));
    }
}

TEST_F(Cooking, ARecipeAndLooseIngredientsBecomeFood) {
    TestClient& alice = Customer();
    Give(alice, {{"M0101", 4}, {"M0113", 3}, {"M0116", 2}, {"M0106", 1}, {"C0001", 1}});
    SetCoins(alice, 0);
    Cookbook& book = alice.Run(Cooking_Manager::Instance)->cookbook;
    for (int kind = 0; kind <= static_cast<int>(MainIngredient::Misc); ++kind)
        EXPECT_EQ(book.SystemsFoodDatas[MainIngredient{kind}].size(), 4u) << "methods for kind " << kind;

    Visit(alice, CookingFire, "Cook");
    EXPECT_FALSE(Widget(alice, "C0001")->IsActiveSelf());
    Press(alice, "Recipes", "Rabbit Stew");
    alice.Picture("trade-cook-describe");
    // Reading about another recipe leaves the first in the pot.
    Press(alice, "Add", "Rabbit Pie", "#BD_Description", "#Main_Method_BTN");
    EXPECT_TRUE(alice.Sees("Cant choose Method On Select Recipe"));
    TypeInto(alice, "#InputAmount", "9");
    alice.Picture("trade-cook-recipe");
    Press(alice, "#Cooking_BTN");
    alice.Picture("trade-cook-animation");
    Holdings held = Held(alice);
    EXPECT_EQ(held["TF101"] + held[RottenFoodId], 3);
    EXPECT_EQ(held["M0101"], 1);
    for (const auto& [id, name] : {std::pair{"TF101", "Rabbit Stew"}, {RottenFoodId, "Rotten Food"}}) {
        if (held[id] == 0)
            continue;
        alice.Expect(fmt::format("{} X {}", name, held[id]), 3);
        Press(alice, "#Recive_Confirm_BTN");
    }
    EXPECT_FALSE(alice.CanTap("#Cooking_BTN")) << "the salt has run out";

    // The apple is taken out again, and the rabbit becomes the main ingredient in its place.
    book.Successrate = 1;
    Press(alice, "Ingredients");
    for (const char* ingredient : {"M0106", "M0116"}) {
        TapInBag(alice, ingredient);
        Press(alice, "Add");
    }
    TapInBag(alice, "M0106");
    EXPECT_FALSE(alice.CanTap("#Cooking_BTN"));
    TapInBag(alice, "M0101");
    Press(alice, "Add");
    alice.Picture("trade-cook-ingredients");
    Press(alice, "#Grill_Method_BTN", "#Cooking_BTN");
    alice.Expect("Rabbit Skewer X 1", 3);
    Press(alice, "#Recive_Confirm_BTN", "#Leave_BTN");
    ExpectBagWhole(alice);
    held = Held(alice);
    EXPECT_EQ(std::tuple(held["TF104"], held["M0101"], held["M0116"], held["M0106"]), std::tuple(1, 0, 1, 1));

    Send(alice, [](PlayerRPCManager& rpc) { rpc.AddItem(List<ItemStruct>{{"TF104", 1}}); });
    EXPECT_EQ(Held(alice)["TF104"], 1);
}

}  // namespace
