// Cooking_Manager: cooking portions of a known food.

#include "engine/base/NumberFormat.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"

using namespace TradeWindow;

namespace {

/// Shows what is held over what is needed, the commonest material first, and hides the tiles left over.
void ShowMaterials(const std::vector<Ref<NormalItemUIDisplayer>>& tiles, const Food& food, int portions) {
    // The map sorts by rarity, and materials of equal rarity keep the recipe's order.
    std::multimap<Rarity, ItemStruct> byRarity;
    for (const ItemStruct& material : food->craftData.requireMaterials)
        byRarity.emplace(ModelOf(material.itemId)->rarity, material);

    // All tiles are hidden first because the last recipe may have used more of them.
    for (const Ref<NormalItemUIDisplayer>& tile : tiles)
        tile->SetActive(false);
    auto tile = tiles.begin();
    // There must be at least as many tiles as materials; ReadFoods keeps foods with more than
    // MaxRecipeMaterials out of the recipe list. A need of 2 at 3 portions shows as 6.
    for (const auto& [rarity, material] : byRarity)
        (*tile++)->SetUpMaterial(*ModelOf(material.itemId), UsableQty(material.itemId), material.qty * portions);
}

}  // namespace

void Cooking_Manager::AddRecipeRows() {
    // Taking the list and leaving it empty gives each food its row once, however often the window
    // opens.
    for (const Food& food : std::exchange(New_Recipe, {})) {
        const Recipe recipe{food, TakeRow(UI->Recipe_Container)};
        recipe.row->SetUpCraftedDisplay(*food);
        recipe.row->ItemButton->Clicked.Add(this, [this, recipe] { SetRecipeData(recipe); });
    }
}

// Looking at a recipe shows the materials for one portion and leaves the pot alone until
// AddRecipe.
void Cooking_Manager::SetRecipeData(const Recipe& recipe) {
    SelectRecipe(recipe);
    ShowMaterials(IngredientUIPool_D, recipe.food, 1);
    ActiveDescription(*recipe.food);
}

void Cooking_Manager::SelectRecipe(const Recipe& recipe) {
    // The old row is switched off before the new one is switched on, so selecting the same row
    // again leaves it lit.
    if (currentSelectRecipe.row)
        currentSelectRecipe.row->ToggleSelectLongItem(false);
    currentSelectRecipe = recipe;
    if (recipe.row)
        recipe.row->ToggleSelectLongItem(true);
}

void Cooking_Manager::AddRecipe() {
    const Food food = currentSelectRecipe.food;
    if (!food)
        return;
    // Comes before the calls below: SetAmount does nothing without a recipe in the pot, and
    // CloseDescription puts the selected look back on this one.
    previousSelectedRecipe = currentSelectRecipe;
    UI->SuccessRate_Text->text = " Success Rate : " + FormatNumber(cookbook.Successrate);
    UI->ProfiLV_Require_Text->text = fmt::format(" Proficiency Lv Require : {}", food->craftData.requireLevel);
    UI->Item_BG_IMG->picture = TavrinsDataBase::Instance()->GetItemBGByRarity(food->rarity);
    UI->Item_IMG->picture = TavrinsDataBase::Instance()->GetItemImageByID(food->itemId);
    UI->Item_IMG->SetActive(true);
    UI->Questionmarktext->text.clear();
    // Only the icon changes. currentMethod keeps the choice made for loose ingredients.
    ShowMethod(food->CookMethod);
    SetAmount(1);
    CloseDescription();
}

int Cooking_Manager::CalcurateMaxQty() const {
    if (!previousSelectedRecipe.food)
        return 0;
    int most = std::numeric_limits<int>::max();
    // The scarcest material sets the limit: holding 7 and 5 where 2 and 1 are needed gives min(3,
    // 5) = 3. A material with a quantity of 0 makes the limit 0, which also avoids dividing by it.
    for (const ItemStruct& material : previousSelectedRecipe.food->craftData.requireMaterials)
        most = std::min(most, material.qty > 0 ? UsableQty(material.itemId) / material.qty : 0);
    return most;
}

void Cooking_Manager::SetAmount(int portions) {
    if (!previousSelectedRecipe.food)
        return;
    const int maxQty = CalcurateMaxQty();
    // With a limit of 3, asking for 8 gives 3 and asking for -2 gives 1. With a limit of 0 the
    // amount is still 1, so the tiles show what one portion lacks while the cook controls are
    // hidden.
    amount = std::max(1, std::min(portions, maxQty));
    UI->InputAmount->SetText(std::to_string(amount));
    ShowMaterials(IngredientUIPool, previousSelectedRecipe.food, amount);
    ShowCookControls(maxQty > 0);
}

void Cooking_Manager::CookRecipe() {
    // Counts the bag again, as it may have changed since the amount was set. An empty pot has a
    // limit of 0 and amount is at least 1, so this also guards the food used below.
    if (CalcurateMaxQty() < amount)
        return;
    // A copy, so that scaling it leaves the recipe itself unchanged.
    List<ItemStruct> used = previousSelectedRecipe.food->craftData.requireMaterials;
    for (ItemStruct& material : used)
        material.qty *= amount;
    OnAddCookedFood(used, cookbook.CookRecipe(*previousSelectedRecipe.food, amount));
}
