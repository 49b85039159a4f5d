#pragma once

#include "game/core/Singleton.h"
#include "game/items/client/BaseItem.h"
#include "game/trade/client/cooking/Cookbook.h"

class UI_Cooking;

/// Cooking from loose ingredients, or by a recipe.
enum class SystemState { IngredientState, RecipeState };

/// The cooking window. The client rolls the outcome, gives up the ingredients and then asks for the food, which
/// the server grants as far as those cover it. Each mode has a source file.
class Cooking_Manager : public Singleton<Cooking_Manager> {
public:
    static constexpr std::size_t SlotCount = 11;
    static constexpr std::size_t MaxRecipeMaterials = 5;

    TexturePtr selectStageBTN, defaultStageBTN, Recipe_Empty_Slot;
    TexturePtr icon_Boil, icon_Bake, icon_StirFry, icon_Grill;
    /// For developers: opens the window in the next frame.
    bool TestOpenCooking = false;
    FIELDS(selectStageBTN, defaultStageBTN, Recipe_Empty_Slot, icon_Boil, icon_Bake, icon_StirFry, icon_Grill,
           TestOpenCooking)

    Cookbook cookbook;
    /// These join the recipe list when the window next opens.
    std::vector<Food> New_Recipe;
    SystemState systemState = SystemState::IngredientState;
    CookMethod currentMethod = CookMethod::none;

    void InitSystem();
    /// Opens the window.
    void TogglePanel();
    void LeaveCooking();
    /// A bag widget was tapped.
    void OnClickIngredient(BaseItem& item);

private:
    struct Recipe {
        Food food;
        Ref<LongItemUIDisplayer> row;
    };

    void Update() override;

    void BindControls();
    void MakeSlots();
    void ReadFoods();
    void OnClickStateBTN(SystemState stage);
    void Reset();
    void ShowCookControls(bool canCook) const;
    void ActiveDescription(const ItemScriptable& subject);
    void CloseDescription();

    // The method picker
    void OnClickMainMethod();
    void ToggleMethods();
    /// A recipe decides how it is cooked, so the recipes' tab hides the choices without closing the picker; the
    /// ingredients' tab shows them again as the picker stands.
    void ShowChoices(bool shown) const;
    void ChooseMethod(CookMethod method);
    /// `none` shows that it is not known yet.
    void ShowMethod(CookMethod method) const;

    // Loose ingredients
    void AddIngredient();
    void RemoveIngredient(BaseItem& item);
    void ClearBatch();
    void ShowBatch() const;
    std::vector<Ref<BaseItem>> Batch() const;
    void CookIngredients();

    // Recipes
    void AddRecipeRows();
    void SetRecipeData(const Recipe& recipe);
    void SelectRecipe(const Recipe& recipe);
    void AddRecipe();
    int CalcurateMaxQty() const;
    void SetAmount(int portions);
    void CookRecipe();

    // The result
    void ClickCook();
    void OnAddCookedFood(const List<ItemStruct>& ingredients, const List<ItemStruct>& cooked);
    Routine OnReciveFood(List<ItemStruct> receiveitem);
    Routine ShowResult(List<ItemStruct> receiveitem);
    void ConfirmRecive(const ItemStruct& rotten);

    Ref<UI_Cooking> UI;
    /// The batch's slots, the first for the main ingredient; and the materials of the description.
    std::vector<Ref<NormalItemUIDisplayer>> IngredientUIPool, IngredientUIPool_D;
    bool methodsOpen = false;

    /// The bag widget being described, and those in the batch: the main one, and the others in order.
    Ref<BaseItem> currentIngredients, mainIngredient;
    std::vector<Ref<BaseItem>> sideIngredients;

    /// The recipe with the selected look, and the one in the pot.
    Recipe currentSelectRecipe, previousSelectedRecipe;
    int amount = 1;

    Routine Recive;
};
