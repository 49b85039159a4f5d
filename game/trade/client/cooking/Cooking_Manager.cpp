/*
 * Drives the cooking window: its two tabs, the method picker, the description panel and the
 * display of results. InitSystem must run first, as it finds the widgets, binds them, builds the
 * slots and reads the foods. Both tabs share the slots, the cook controls and the add button, so
 * systemState decides what a press means, and switching tabs clears the work of both. Either way
 * of cooking ends in OnAddCookedFood, which settles the bag and then starts the animation and the
 * result panels.
 */
#include "game/trade/client/cooking/Cooking_Manager.h"

#include "engine/animation/Animator.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/items/client/InventoryManager.h"
#include "game/trade/client/BagLoan.h"
#include "game/trade/client/TradeWindow.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(Cooking_Manager);
REGISTER_COMPONENT(UI_Cooking);

using namespace TradeWindow;

namespace {

constexpr float PickerSeconds = 0.5f;
constexpr float CookingSeconds = 2.5f;
// How long the good part of a mixed result waits for a confirmation before the rotten part is
// shown anyway.
constexpr float SecondResultSeconds = 20;

struct MethodChoice {
    CookMethod method;
    Ref<Button> button;
    /// From the picker's centre, while it is open.
    Vec3 place;
};

std::vector<MethodChoice> ChoicesOf(const UI_Cooking& view) {
    return {{CookMethod::Bake, view.Bake_Method_BTN, {300, 101, 0}},
            {CookMethod::Grill, view.Grill_Method_BTN, {170, 280, 0}},
            {CookMethod::Boil, view.Boil_Method_BTN, {-300, 101, 0}},
            {CookMethod::StirFried, view.StirFry_Method_BTN, {-170, 280, 0}}};
}

}  // namespace

// Starting

void Cooking_Manager::InitSystem() {
    // Comes first because the steps below all reach their widgets through UI.
    UI = UI_Manager::Instance()->Cooking_PopUp;
    BindControls();
    MakeSlots();
    ReadFoods();
}

void Cooking_Manager::BindControls() {
    UI->Stage_Ingredient_BTN->Clicked.Add(this, [this] { OnClickStateBTN(SystemState::IngredientState); });
    UI->Stage_Recipe_BTN->Clicked.Add(this, [this] { OnClickStateBTN(SystemState::RecipeState); });
    UI->Leave_BTN->Clicked.Add(this, &Cooking_Manager::LeaveCooking);
    // The add button sits in the description that both tabs share, so the tab is looked up at the
    // time of the press.
    UI->AddBTN->Clicked.Add(this, [this] { systemState == SystemState::RecipeState ? AddRecipe() : AddIngredient(); });
    UI->Cooking_BTN->Clicked.Add(this, &Cooking_Manager::ClickCook);
    UI->BD_Description->Clicked.Add(this, &Cooking_Manager::CloseDescription);

    UI->Main_Method_BTN->Clicked.Add(this, &Cooking_Manager::OnClickMainMethod);
    for (const MethodChoice& choice : ChoicesOf(*UI))
        choice.button->Clicked.Add(this, [this, method = choice.method] { ChooseMethod(method); });

    UI->MinBTN->Clicked.Add(this, [this] { SetAmount(1); });
    UI->MaxBTN->Clicked.Add(this, [this] { SetAmount(CalcurateMaxQty()); });
    // Text that is not a number counts as 1, and SetAmount brings other values into range.
    UI->InputAmount->EditEnded.Add(this,
                                   [this](const std::string& text) { SetAmount(ParseNumber<int>(text).value_or(1)); });
}

void Cooking_Manager::MakeSlots() {
    for (std::size_t i = 0; i < SlotCount; ++i) {
        // Slot 0 goes to the main ingredient's place and the rest to the side ingredients'.
        // ShowBatch relies on this order.
        IngredientUIPool.push_back(TakeTile(i == 0 ? UI->Main_Ingredient_Content : UI->Sub_IngredientContent));
        IngredientUIPool.back()->GetObject().SetName(fmt::format("Slot {}", i));
    }
    for (std::size_t i = 0; i < MaxRecipeMaterials; ++i)
        IngredientUIPool_D.push_back(TakeTile(UI->Ingredient_Container));
}

void Cooking_Manager::ReadFoods() {
    for (const auto& [id, item] : TavrinsDataBase::Instance()->ItemsDictionary) {
        const Food food = std::dynamic_pointer_cast<Consumable_ScriptableObject>(item);
        if (!food || food->CookMethod == CookMethod::none || food->craftData.requireMaterials.empty())
            continue;
        // The first material listed counts as the main ingredient and decides where the cookbook
        // files the food.
        cookbook.Add(food, *ModelOf(food->craftData.requireMaterials.front().itemId));
        // The description has MaxRecipeMaterials tiles. A food with 6 materials gets no recipe row
        // but is still filed in the cookbook, so loose ingredients can produce it.
        if (food->craftData.requireMaterials.size() <= MaxRecipeMaterials)
            New_Recipe.push_back(food);
    }
}

// The window

void Cooking_Manager::Update() {
    // The flag is read only once UI is set, so a request made earlier is kept until then. Reading
    // it also clears it, which opens the window once.
    if (UI && std::exchange(TestOpenCooking, false))
        TogglePanel();
}

void Cooking_Manager::TogglePanel() {
    Open(*UI->Cooking_Panel, "Cooking");
    BagLoan::Begin<ItemCookingState>(*UI->Bag_Content, [](const BaseItem& item) {
        return item.ItemData->mainType == MainType::Misc && !item.IsLocked();
    });
    InventoryManager::Instance()->UI->sortButton_Container->SetActive(false);
    AddRecipeRows();
    // Starts on the ingredients' tab and clears what an earlier visit left behind.
    OnClickStateBTN(SystemState::IngredientState);
    // On the first opening no method is set yet, so this also unfolds the picker. If Boil is
    // already the method, nothing changes.
    ChooseMethod(CookMethod::Boil);
}

void Cooking_Manager::LeaveCooking() {
    // Takes the marks and highlight off the bag's widgets before the bag is handed back.
    Reset();
    BagLoan::End(*UI->Bag_Content);
    Close(*UI->Cooking_Panel);
}

void Cooking_Manager::OnClickStateBTN(SystemState stage) {
    Reset();
    systemState = stage;
    const bool byRecipe = stage == SystemState::RecipeState;
    SetPicture(*UI->Stage_Recipe_BTN, byRecipe ? selectStageBTN : defaultStageBTN);
    SetPicture(*UI->Stage_Ingredient_BTN, byRecipe ? defaultStageBTN : selectStageBTN);
    UI->Recipe_Content->SetActive(byRecipe);
    UI->Bag_Content->SetActive(!byRecipe);
    // The recipes' tab starts with the slots hidden, and ShowMaterials brings back those a recipe
    // needs. The ingredients' tab needs them all, including any a recipe had hidden.
    for (const Ref<NormalItemUIDisplayer>& slot : IngredientUIPool)
        slot->SetActive(!byRecipe);
    // A recipe's method is unknown until one is put in the pot; the ingredients' tab gets its own
    // method back.
    ShowMethod(byRecipe ? CookMethod::none : currentMethod);
    ShowChoices(!byRecipe);
}

// Empties both the recipe in the pot and the batch of loose ingredients, so it can run whichever
// tab is open. It leaves the chosen method and the picker as they are.
void Cooking_Manager::Reset() {
    UI->BD_Description->SetActive(false);
    previousSelectedRecipe = {};
    SelectRecipe({});
    UI->Item_BG_IMG->picture = Recipe_Empty_Slot;
    UI->Item_IMG->SetActive(false);
    UI->Questionmarktext->text = "?";
    ClearBatch();
}

void Cooking_Manager::ShowCookControls(bool canCook) const {
    UI->Cooking_BTN->SetActive(canCook);
    UI->Success_Content->SetActive(canCook);
    // A batch of loose ingredients makes one portion, so the amount can be set for recipes alone.
    UI->AdjustAmount_Right_Content->SetActive(canCook && systemState == SystemState::RecipeState);
}

void Cooking_Manager::ActiveDescription(const ItemScriptable& subject) {
    UI->Des_Ingredient_IMG->picture = TavrinsDataBase::Instance()->GetItemImageByID(subject.itemId);
    UI->Des_Name_Text->text = subject.itemName;
    UI->Des_Description_Text->text = subject.description;
    UI->IngredientContent->SetActive(systemState == SystemState::RecipeState);
    UI->BD_Description->SetActive(true);
}

void Cooking_Manager::CloseDescription() {
    // Drops a recipe that was only being looked at and gives the selected look back to the one in
    // the pot. On the ingredients' tab there is none, so this just clears the look.
    SelectRecipe(previousSelectedRecipe);
    MoveHighlight(currentIngredients, nullptr);
    UI->BD_Description->SetActive(false);
}

// The method picker

void Cooking_Manager::OnClickMainMethod() {
    if (systemState == SystemState::RecipeState)
        PopUP_Manager::Instance()->OpenWarning("Cant choose Method On Select Recipe");
    else
        ToggleMethods();
}

void Cooking_Manager::ToggleMethods() {
    methodsOpen = !methodsOpen;
    for (const MethodChoice& choice : ChoicesOf(*UI)) {
        const Ref<Object> object = &choice.button->GetObject();
        const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>();
        // A move or fade still running from the last toggle would otherwise compete with the new
        // one.
        KillTweens(*object);
        // Choices are inactive after folding away, so they must be switched on before they can be
        // seen moving out.
        object->SetActive(true);
        // Changes at once rather than with the fade, so choices that are folding away can't be
        // pressed.
        group->blocksPointer = methodsOpen;
        MoveTo(object, methodsOpen ? choice.place : Vec3(0), PickerSeconds);
        FadeTo(group, methodsOpen ? 1 : 0, PickerSeconds).OnComplete(this, [this, object] {
            // Reads the state when the fade ends: open choices stay active, folded ones are
            // switched off.
            object->SetActive(methodsOpen);
        });
    }
}

void Cooking_Manager::ShowChoices(bool shown) const {
    for (const MethodChoice& choice : ChoicesOf(*UI)) {
        Object& object = choice.button->GetObject();
        if (!shown) {
            // Finishes a running move, so the choices stand in their final places when they are
            // shown again. It comes before the hiding because a finished fade may switch the
            // choice back on.
            CompleteTweens(object);
            object.SetActive(false);
        } else if (methodsOpen) {
            object.SetActive(true);
        }
    }
}

void Cooking_Manager::ChooseMethod(CookMethod method) {
    // Choosing the current method again changes nothing and leaves the picker open.
    if (method == currentMethod)
        return;
    // A choice is pressed while the picker is open, so toggling folds it away.
    ToggleMethods();
    currentMethod = method;
    ShowMethod(method);
}

void Cooking_Manager::ShowMethod(CookMethod method) const {
    const std::map<CookMethod, TexturePtr> icons{
        {CookMethod::Boil, icon_Boil}, {CookMethod::StirFried, icon_StirFry}, {CookMethod::Grill, icon_Grill}};
    // Bake has no entry in the map and gets its icon as the fallback. `none` gets it too, but the
    // image is hidden on the next line.
    UI->Main_Method_IMG->picture = icons.contains(method) ? icons.at(method) : icon_Bake;
    UI->Main_Method_IMG->SetActive(method != CookMethod::none);
    UI->Unknow_Icon_IMG->SetActive(method == CookMethod::none);
}

// Cooking

void Cooking_Manager::ClickCook() {
    if (systemState == SystemState::RecipeState)
        CookRecipe();
    else
        CookIngredients();
}

void Cooking_Manager::OnAddCookedFood(const List<ItemStruct>& ingredients, const List<ItemStruct>& cooked) {
    // The ingredients go before the food is asked for, because the server grants the food against
    // them.
    InventoryManager::Instance()->RemoveItem(ingredients);
    InventoryManager::Instance()->AddItem(cooked);
    // Keeps the cook button away during the animation. SetAmount brings it back for a recipe, and
    // ShowBatch for a new batch.
    ShowCookControls(false);
    // Ends the wait of an earlier result, so its rotten part does not open over this one.
    Recive.Stop();
    OnReciveFood(cooked);
}

// Takes its own copy of the list, since the caller's may be gone by the time the wait ends.
Routine Cooking_Manager::OnReciveFood(List<ItemStruct> receiveitem) {
    UI->CookingAnimationPanel->SetActive(true);
    UI->CookingAnim->Play("Cooking_Anim");
    PlayUISound(UIEnums::Cooking::UI_Cooking_Animation);
    co_await Delay(CookingSeconds);
    UI->CookingAnimationPanel->SetActive(false);

    // By now the bag shows what is left for another batch.
    if (previousSelectedRecipe.food)
        SetAmount(1);
    // Kept in Recive so that a confirmation or the next cooking can stop it.
    Recive = ShowResult(std::move(receiveitem));
}

// Shows one panel for a single result and two in turn for a mixed one. With 3 good and 2 rotten
// portions, the food opens first, and the rotten part follows on confirmation or after
// SecondResultSeconds.
Routine Cooking_Manager::ShowResult(List<ItemStruct> receiveitem) {
    if (receiveitem.empty())
        co_return;
    // The list belongs to this routine, so references into it stay valid across the wait below.
    const ItemStruct& first = receiveitem.front();
    if (receiveitem.size() == 1) {
        // A single entry may be either kind, so its id tells whether the cooking succeeded.
        PopUP_Manager::Instance()->OpenReceivePanel(first, first.itemId != RottenFoodId);
        co_return;
    }
    // Relies on the order of Cookbook::CookRecipe, which puts the rotten food last.
    const ItemStruct& rotten = receiveitem.back();
    PopUP_Manager::Instance()->OpenReceivePanel(
        first, true, [cooking = Ref<Cooking_Manager>(this), rotten] { cooking->ConfirmRecive(rotten); });
    co_await Delay(SecondResultSeconds);
    PopUP_Manager::Instance()->OpenReceivePanel(rotten, false);
}

void Cooking_Manager::ConfirmRecive(const ItemStruct& rotten) {
    // Stops the waiting routine first; otherwise it would open the same rotten result a second
    // time.
    Recive.Stop();
    PopUP_Manager::Instance()->OpenReceivePanel(rotten, false);
}
