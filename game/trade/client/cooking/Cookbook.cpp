/*
 * Works out the result of cooking from random rolls and an index of foods by main ingredient and
 * method. Known recipes roll once per portion, while loose ingredients roll once and then look for
 * the food that fits them best. The index must be filled through Add before loose ingredients can
 * give anything but rotten food.
 */
#include "game/trade/client/cooking/Cookbook.h"

#include "engine/base/Random.h"

namespace {

// Compares ids only; the quantities a recipe asks for are not looked at.
bool CheckAllIngredient(const Food& food, const std::vector<std::string>& ingredients) {
    return std::ranges::all_of(food->craftData.requireMaterials, [&](const ItemStruct& material) {
        return std::ranges::count(ingredients, material.itemId) > 0;
    });
}

// The list must not be empty. The upper bound is exclusive, so each index from 0 to size - 1 can
// come up.
Food AnyOf(const std::vector<Food>& foods) {
    return foods[Random().Range(0, static_cast<int>(foods.size()))];
}

}  // namespace

void Cookbook::Add(const Food& food, const ItemScriptable& mainIngredient) {
    // A main ingredient whose name matches no kind leaves the food out of the index, so loose
    // ingredients can't produce it.
    if (const auto kind = ParseEnum<MainIngredient>(mainIngredient.itemName))
        SystemsFoodDatas[*kind][food->CookMethod].push_back(food);
}

bool Cookbook::IsSuccess() const {
    // At a Successrate of 2 a roll of 1 fails and a roll of 2 succeeds, which is an even chance.
    // At 1 or below every roll succeeds, above 2 none does.
    return static_cast<float>(Random().Range(1, 3)) >= Successrate;
}

std::vector<Food> Cookbook::GetPossibleFood(const ItemScriptable& MainData, CookMethod method) const {
    const auto kind = ParseEnum<MainIngredient>(MainData.itemName);
    // Both keys are checked first because at() throws on a missing one.
    if (!kind || !SystemsFoodDatas.contains(*kind) || !SystemsFoodDatas.at(*kind).contains(method))
        return {};
    return SystemsFoodDatas.at(*kind).at(method);
}

List<ItemStruct> Cookbook::CookRecipe(const ItemScriptable& food, int portions) const {
    int good = 0;
    for (int i = 0; i < portions; ++i)
        good += IsSuccess();
    // With 5 portions and 3 good rolls this is 3 of the food, then 2 rotten. With 5 good rolls the
    // rotten entry is erased below.
    List<ItemStruct> cooked{{food.itemId, good}, {RottenFoodId, portions - good}};
    std::erase_if(cooked, [](const ItemStruct& dish) { return dish.qty == 0; });
    return cooked;
}

ItemStruct Cookbook::CalculateFoodRecive(const ItemScriptable& main, const std::vector<std::string>& ingredients,
                                         CookMethod method) const {
    const std::vector<Food> foods = GetPossibleFood(main, method);
    if (!IsSuccess() || foods.empty())
        return {RottenFoodId, 1};

    std::vector<Food> candidates = foods;
    // Foods with as many materials as there are ingredients are preferred. The full list is kept
    // for when none has that number.
    std::erase_if(candidates,
                  [&](const Food& food) { return food->craftData.requireMaterials.size() != ingredients.size(); });
    // A random food is the fallback. The loop replaces it with a candidate whose materials are all
    // present, and the last such candidate wins.
    Food pick = AnyOf(candidates.empty() ? foods : candidates);
    for (const Food& candidate : candidates)
        if (CheckAllIngredient(candidate, ingredients))
            pick = candidate;
    return {pick->itemId, 1};
}
