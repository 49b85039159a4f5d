#pragma once

#include <map>

#include "game/items/Consumable_ScriptableObject.h"

/// An ingredient is of one of these kinds if its name is exactly the kind's.
enum class MainIngredient { Rabbit, Cow, Deer, Chicken, Lamp, Apple, PineApple, Grape, Orange, Milk, Vetgie, Misc };

using Food = std::shared_ptr<Consumable_ScriptableObject>;

/// Decides what comes out of the pot. Whatever goes wrong comes out as rotten food.
class Cookbook {
public:
    /// A roll is 1 or 2, and succeeds from this on.
    float Successrate = 2;
    std::map<MainIngredient, std::map<CookMethod, std::vector<Food>>> SystemsFoodDatas;

    /// Files a food under its method and the kind of its main ingredient, if that has one.
    void Add(const Food& food, const ItemScriptable& mainIngredient);

    /// Rolls for each portion. The food comes first, then the rotten food; neither with a count of 0.
    List<ItemStruct> CookRecipe(const ItemScriptable& food, int portions) const;
    /// Rolls once for one portion of loose ingredients, given by model id with `main` among them.
    ItemStruct CalculateFoodRecive(const ItemScriptable& main, const std::vector<std::string>& ingredients,
                                   CookMethod method) const;

private:
    bool IsSuccess() const;
    std::vector<Food> GetPossibleFood(const ItemScriptable& MainData, CookMethod method) const;
};
