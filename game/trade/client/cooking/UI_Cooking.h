/*
 * Holds typed references to the widgets of the cooking window, so that the code driving the window
 * can reach them by name. The class has no methods and decides nothing itself: what is shown,
 * filled in or clicked is up to the code that holds the component. FIELDS repeats the references
 * declared above it.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

namespace engine {
// The declaration is enough to hold the Ref below; code that calls the animator needs the full
// class.
class Animator;
}

/// The widgets of the cooking window.
class UI_Cooking : public Component {
public:
    Ref<Object> Cooking_Panel, CookingAnimationPanel;
    Ref<Animator> CookingAnim;
    Ref<Button> Leave_BTN, Stage_Recipe_BTN, Stage_Ingredient_BTN;
    Ref<Object> Bag_Content, Recipe_Content, Recipe_Container;

    /// The dish.
    Ref<Image> Item_BG_IMG, Item_IMG;
    Ref<Label> Questionmarktext;
    Ref<Object> Main_Ingredient_Content, Sub_IngredientContent;

    Ref<Button> Main_Method_BTN, Grill_Method_BTN, StirFry_Method_BTN, Boil_Method_BTN, Bake_Method_BTN;
    Ref<Image> Main_Method_IMG, Unknow_Icon_IMG;

    Ref<Object> AdjustAmount_Right_Content, Success_Content;
    Ref<TextInput> InputAmount;
    Ref<Button> MinBTN, MaxBTN, Cooking_BTN;
    Ref<Label> SuccessRate_Text, ProfiLV_Require_Text;

    /// The description; a tap on its backdrop closes it.
    Ref<Button> BD_Description, AddBTN;
    Ref<Image> Des_Ingredient_IMG;
    Ref<Label> Des_Name_Text, Des_Description_Text;
    Ref<Object> IngredientContent, Ingredient_Container;

    // The names run in the order of the declarations, which makes a forgotten one easy to spot
    // when a widget is added.
    FIELDS(Cooking_Panel, CookingAnimationPanel, CookingAnim, Leave_BTN, Stage_Recipe_BTN, Stage_Ingredient_BTN,
           Bag_Content, Recipe_Content, Recipe_Container, Item_BG_IMG, Item_IMG, Questionmarktext,
           Main_Ingredient_Content, Sub_IngredientContent, Main_Method_BTN, Grill_Method_BTN, StirFry_Method_BTN,
           Boil_Method_BTN, Bake_Method_BTN, Main_Method_IMG, Unknow_Icon_IMG, AdjustAmount_Right_Content,
           Success_Content, InputAmount, MinBTN, MaxBTN, Cooking_BTN, SuccessRate_Text, ProfiLV_Require_Text,
           BD_Description, AddBTN, Des_Ingredient_IMG, Des_Name_Text, Des_Description_Text, IngredientContent,
           Ingredient_Container)
};
