/*
 * Calls the rules of the shop, the smithy and the cooking pot directly, with no client or server
 * between. The discount and the refine bills are walked through as tables of inputs and exact
 * results. The pot draws at random, so its test gathers the set of dishes that many draws give and
 * compares whole sets.
 */
#include "game/trade/ShopDiscount.h"
#include "game/trade/SmithyRules.h"
#include "game/trade/client/cooking/Cookbook.h"
#include "tests/support/EngineTest.h"

namespace {

using TradeRules = EngineTest;
using enum Rarity;

TEST_F(TradeRules, TheDiscountRoundsInSinglePrecisionWithHalvesToEven) {
    // Both 5% of 30 and 3% of 50 are 1.5 on paper, yet give 1 and 2: single precision moves the
    // first off the half. 5% of 250 is 12.5 and goes to the even 12. A negative rate gives no
    // discount.
    const std::array<int, 3> cases[] = {{5, 250, 12}, {5, 30, 1}, {3, 50, 2}, {1, 50, 0},
                                        {3, 150, 4},  {7, 50, 4}, {5, 90, 4}, {-5, 90, 0}};
    for (const auto [rate, total, discount] : cases)
        EXPECT_EQ(ProficiencyShopItemDiscount(static_cast<float>(rate), total), discount) << rate << "% of " << total;
}

TEST_F(TradeRules, RefineBillsFollowRarityAndLevel) {
    const struct {
        Rarity rarity;
        int level, price;
        std::vector<ItemStruct> materials;
        float rate;
    } bills[] = {{Common, 0, 20, {{"M0042", 1}, {"M0041", 0}}, 90},
                 {Rare, 5, 65, {{"M0044", 2}, {"M0041", 3}}, 13},
                 {Epic, 8, 102, {{"M0045", 4}, {"M0041", 6}}, 3},
                 {Legendary, 9, 145, {{"M0046", 4}, {"M0041", 7}}, 1},
                 {Uncommon, 10, 50, {}, 0},
                 {Rarity{7}, 0, 0, {}, 90}};
    // The last two rows are the limits. At level 10 nothing is needed and the rate is 0, though a
    // price remains; an unknown rarity costs nothing, but keeps the rate of 90, which goes by
    // level alone. A material with quantity 0 stays in the list.
    for (const auto& bill : bills) {
        SCOPED_TRACE(bill.price);
        EXPECT_EQ(Smithy::CalculatedRefinePrice(bill.rarity, bill.level), bill.price);
        EXPECT_EQ(Smithy::GetRefineRequireMaterial(bill.rarity, bill.level), bill.materials);
        EXPECT_EQ(Smithy::SuccessRate(bill.level), bill.rate);
    }

    const auto enhanced = [](Stat stat, float base, int level, Rarity rarity) {
        return Smithy::GetEnhanceStat({stat, OperationType::FLAT_ADD, base}, level, rarity);
    };
    EXPECT_FLOAT_EQ(enhanced(Stat::PATK, 10, 3, Rare), 16.6f);
    EXPECT_FLOAT_EQ(enhanced(Stat::MAX_HP, 100, 10, Legendary), 460);
    // Stamina is left as it was even at the highest level tried here.
    EXPECT_EQ(enhanced(Stat::MAX_STA, 20, 10, Legendary), 20);
}

Food Dish(const std::string& id, const std::vector<std::string>& materials) {
    const auto food = std::make_shared<Consumable_ScriptableObject>();
    food->itemId = id;
    food->CookMethod = CookMethod::Boil;
    for (const std::string& material : materials)
        food->craftData.requireMaterials.push_back({material, 1});
    return food;
}

TEST_F(TradeRules, ThePotPrefersTheLastDishThatTheIngredientsMatch) {
    ItemScriptable rabbit, salt;
    rabbit.itemName = "Rabbit";
    salt.itemName = "Salt";
    Cookbook book;
    for (const Food& food : {Dish("roast", {"rabbit"}), Dish("stew", {"rabbit", "salt"}),
                             Dish("broth", {"rabbit", "salt"}), Dish("pie", {"rabbit", "flour"})})
        book.Add(food, rabbit);

    using Ids = std::set<std::string>;
    // Two hundred draws make it very likely that each possible dish turns up, so the sets can be
    // compared exactly.
    const auto outcomes = [&](const ItemScriptable& main, const std::vector<std::string>& batch, CookMethod method) {
        Ids seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(book.CalculateFoodRecive(main, batch, method).itemId);
        return seen;
    };
    // Stew and broth need the same two ingredients, and the one added later wins. Rotten food is
    // the failed draw, which a success rate of 1 rules out below.
    EXPECT_EQ(outcomes(rabbit, {"rabbit", "salt"}, CookMethod::Boil), (Ids{"broth", RottenFoodId}));
    book.Successrate = 1;
    // Nothing matches rabbit with oil, so the draw falls among the dishes of two ingredients;
    // roast, which takes one, joins in only for the batch of three.
    EXPECT_EQ(outcomes(rabbit, {"rabbit", "oil"}, CookMethod::Boil), (Ids{"stew", "broth", "pie"}));
    EXPECT_EQ(outcomes(rabbit, {"rabbit", "oil", "salt"}, CookMethod::Boil), (Ids{"roast", "stew", "broth", "pie"}));
    EXPECT_EQ(outcomes(rabbit, {"rabbit"}, CookMethod::Grill), Ids{RottenFoodId});
    // The dishes were added under rabbit, so salt as the main ingredient finds none, whatever else
    // is in the pot.
    EXPECT_EQ(outcomes(salt, {"salt", "rabbit"}, CookMethod::Boil), Ids{RottenFoodId});
}

}  // namespace
