// The window and its contents. InventoryDescription.cpp has the description panel, InventoryActions.cpp the
// requests and the equipment.

#include "game/items/client/InventoryManager.h"

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/Consumable_Manager.h"
#include "game/items/client/SortingSystems.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(InventoryManager);
REGISTER_COMPONENT(UI_Inventory_PopUp);

namespace {

constexpr int PlayerLayer = 13;
constexpr int PreviewLayer = 17;
constexpr float FadeSeconds = 0.1f;
constexpr const char* OverweightDebuff = "OverWeight";
constexpr Color SelectedTabInk = Color::FromBytes(68, 40, 22);

/// Moves the object, and those below it that share its layer; its sensors and icons keep theirs.
void ChangeLayer(Object& object, int from, int to) {
    // An object on another layer ends the walk there, so whatever hangs below it is not visited
    // even if it is on the `from` layer.
    if (object.Layer() != from)
        return;
    object.SetLayer(to);
    for (const Ref<Object>& child : object.Children())
        ChangeLayer(*child, from, to);
}

}  // namespace

// The window

Ref<PlayerComponents> InventoryManager::Player() const {
    return LocalPlayer();
}

bool InventoryManager::IsActive() const {
    // False until InitializedLocalInventoryManagers has set UI. During a closing fade the panel is
    // still active, so this can be true after windowOpen has already turned false.
    return UI && UI->UI_inventory_panel->GetObject().IsActive();
}

// Needs the local player and the UI_Manager to exist. Other methods use CharacterData and UI
// without a check, so it has to run before them; InitCamera comes last because it uses UI->render.
void InventoryManager::InitializedLocalInventoryManagers() {
    CharacterData = Player()->CharacterData;
    UI = UI_Manager::Instance()->Inventory_PopUp;
    // Each handler copies its `tab`, because the list that the loop refers to is gone once the
    // loop ends.
    for (const Ref<Button>& tab :
         {UI->allSortingButton, UI->weaponSortingButton, UI->equipmentsSortingButton, UI->consumablesSortingButton,
          UI->materialsSortingButton, UI->runesSortingButton, UI->keyItemsSortingButton})
        tab->Clicked.Add(this, [this, tab] { OnClickedSortingButton(tab); });
    UI->closeButton->Clicked.Add(this, &InventoryManager::CloseDescriptionPanel);
    UI->close_Description_BTN->Clicked.Add(this, &InventoryManager::CloseDescriptionPanel);
    UI->inventoryCloseButton->Clicked.Add(this, &InventoryManager::CloseInventory);
    UI->enchanceButton->SetActive(false);
    IsCanSwapWeapon = true;
    InitCamera();
}

void InventoryManager::InitCamera() {
    UI_GameHUD_Popup& hud = HudView();
    const Ref<Object> player = Player()->GetObject();
    // The rig hangs on the player and so moves along with it. Dragging turns the rig, not the
    // player, and the camera on its first child swings round the figure.
    ObjRotatePlayer = Instantiate(hud.InventoryCam, {.parent = player});
    ObjRotatePlayer->SetLocalPosition({0, 0.9f, 0});
    inventoryCamera = ObjRotatePlayer->Child(0)->GetComponent<Camera>();

    const Ref<Object> icon = Instantiate(hud.PlayerIcon->GetObject(), {.parent = player, .activate = false});
    icon->SetName("PlayerIcon");
    icon->SetActive(true);
    // From here on the HUD refers to the player's own copy and no longer to the object that it was
    // cloned from.
    hud.PlayerIcon = icon->GetComponent<SpriteRenderer>();
    hud.PlayerIconCollider = icon->GetComponent<BoxCollider>();

    AdjustTextureRenderEvent(*UI->render);
}

void InventoryManager::AdjustTextureRenderEvent(Object& render) {
    const Ref<PointerEvents> events = render.GetOrAddComponent<PointerEvents>();
    events->DragBegan.Add(this, &InventoryManager::OnBeginDrag);
    events->Dragged.Add(this, &InventoryManager::OnDrag);
}

void InventoryManager::OnBeginDrag(const PointerEvent& pointer) {
    // Without a fresh start point, the first OnDrag would measure from where the previous drag
    // ended and the view would jump.
    lastDragPosition = pointer.position;
}

void InventoryManager::OnDrag(const PointerEvent& pointer) {
    // A move of 10 to the right with a delta of 0.02 gives 100 * -10 * 0.02 = -20 degrees at the
    // default speed.
    const float degrees = rotationSpeed * -(pointer.position.x - lastDragPosition.x) * Time().delta;
    // Multiplying on the left turns the rig about the world's up axis, whatever way it faces at
    // the moment.
    ObjRotatePlayer->SetRotation(AngleAxis(degrees, Axis::Up) * ObjRotatePlayer->Rotation());
    lastDragPosition = pointer.position;
}

void InventoryManager::OpenInventory() {
    // Invoking the button takes the same path as a tap, so the highlight, the filter and
    // _currentSortingButton stay in step.
    UI->allSortingButton->Invoke();
    UI->inventoryTab->SetActive(true);
    FadeTo(UI->inventoryTab, 1, 0.25f);
    ReturnDescriptionToINV();
    // Undoes the turn that earlier drags left behind, so the figure is first seen from the same
    // side at each opening.
    ObjRotatePlayer->SetLocalRotation(Quat(1, 0, 0, 0));
    // On a screen taller than the canvas the window shrinks, so the camera steps back to keep the figure in its place.
    const Vec2 room = Service<Screen>().Size() / Canvas::DefaultReference;
    // Only the z scale changes, which stretches the camera's distance from the rig. With room at
    // {1, 1.25} the scale is 1.25; on a wide screen with {1.5, 1} the quotient is 0.67 and the
    // maximum keeps it at 1.
    ObjRotatePlayer->SetLocalScale({1, 1, std::max(1.0f, room.y / room.x)});
    ShowWindow(true);
}

void InventoryManager::CloseInventory() {
    ShowWindow(false);
}

void InventoryManager::ShowWindow(bool open) {
    // Calls the sort directly, since SortBag would skip it when an open window is being closed.
    SortingSystems::Instance()->SortingInventory();
    // Changes at once, not at the end of the fade, so items that arrive while the window fades out
    // are sorted again by SortBag.
    windowOpen = open;
    // Closing, it takes no press while it fades, and so the cursor is held for the view from the frame that it closes.
    UI->UI_inventory_panel->blocksPointer = open;
    // A fade that is still running the other way would undo this one.
    windowFade.Kill();
    hudFade.Kill();
    // On closing, the panel and the camera stay on until the fade has finished. Only then are the
    // tab and the description reset, so the player doesn't see them change.
    windowFade = FadeTo(UI->UI_inventory_panel, open ? 1 : 0, FadeSeconds).OnComplete(this, [this, open] {
        UI->UI_inventory_panel->SetActive(open);
        inventoryCamera->SetActive(open);
        if (!open) {
            UI->allSortingButton->Invoke();
            CloseDescriptionPanel();
        }
    });
    hudFade =
        FadeTo(HudView().HUD, open ? 0 : 1, FadeSeconds).OnComplete(this, [open] { HudView().HUD->SetActive(!open); });

    QuestManager::Instance()->DisplayQuestNavigation(!open);
    UI->CoinContent->SetActive(open);
    // Opening moves the player from layer 13 to 17 and closing moves it back. A repeated call in
    // the same direction stops at the root, which has already left the `from` layer.
    ChangeLayer(Player()->GetObject(), open ? PlayerLayer : PreviewLayer, open ? PreviewLayer : PlayerLayer);
}

// The tabs

void InventoryManager::OnClickedSortingButton(Ref<Button> button) {
    // The old tab must be reset before the new one is stored, because the reset works on
    // _currentSortingButton and empties it. Tapping the selected tab again just resets and selects
    // it once more.
    if (_currentSortingButton)
        ReturnCurrentSortingButtonToDefault(_currentSortingButton->GetObject().Name());

    const std::string& name = button->GetObject().Name();
    _currentSortingButton = button;
    button->GetComponent<Image>()->picture = TavrinsDataBase::Instance()->GetSortingBTNSprite(false);
    // The object's name is the key for both the icon and the filter. A name that GetSortingIcon
    // doesn't list yields null, and then only the tab's background changes.
    if (const Ref<Image> icon = GetSortingIcon(name))
        icon->color = SelectedTabInk;
    SortingByType(name);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

// Call it only while a tab is selected: the pointer taken out of _currentSortingButton is used
// without a check.
void InventoryManager::ReturnCurrentSortingButtonToDefault(const std::string& IconName) {
    if (const Ref<Image> icon = GetSortingIcon(IconName))
        icon->color = Color::White;
    // The flag is true for the picture of an unselected tab and false for that of the selected
    // one.
    std::exchange(_currentSortingButton, nullptr)->GetComponent<Image>()->picture =
        TavrinsDataBase::Instance()->GetSortingBTNSprite(true);
}

Ref<Image> InventoryManager::GetSortingIcon(const std::string& IconName) const {
    const std::map<std::string_view, Ref<Image>> icons{{"All", UI->allSorting_Icon},
                                                       {"MainWeapon", UI->weaponSorting_Icon},
                                                       {"Equipment", UI->equipmentsSorting_Icon},
                                                       {"Consumable", UI->consumablesSorting_Icon},
                                                       {"Material", UI->materialsSorting_Icon},
                                                       {"Rune", UI->runesSorting_Icon}};
    return icons.contains(IconName) ? icons.at(IconName) : nullptr;
}

void InventoryManager::SortingByType(const std::string& buttonname) {
    SortingSystems::Instance()->EnableItemInCollectionByType(ItemInBag.Values(), buttonname,
                                                             SortingSystems::GetMainType(buttonname));
}

// What the server reports

void InventoryManager::OnReceiveItem(const List<ItemPtr>& identifiers) {
    for (const ItemPtr& identifier : identifiers)
        HandItemReceived(identifier);
    // Sorted once for the whole batch, not after each item.
    SortBag();
}

// While the window is open the tiles keep their places, so that a second tap lands on the item that the first
// one's tile showed; an item that arrives meanwhile takes the end. The order catches up as the window opens or
// closes.
void InventoryManager::SortBag() {
    if (!windowOpen)
        SortingSystems::Instance()->SortingInventory();
}

// Takes new, changed and used-up items alike, told apart by GUID and quantity. A GUID not in the
// bag gets a widget first; a quantity of 0 or less then removes the widget, whether it is old or
// was made just now.
void InventoryManager::HandItemReceived(const ItemPtr& identifier) {
    Ref<BaseItem> item = ItemInBag.Get(identifier->itemGUID);
    if (!item)
        item = CreateItem(identifier);
    if (!item)
        return;

    item->SetQty(identifier->itemQty);
    item->ShowLevel();
    // Runs before the removal below, so the consumables are told of a quantity of 0 while the
    // widget still has its record.
    Consumable_Manager::Instance()->UpdateQtyRestText(*item->ItemIdentifier);
    if (item->Qty() <= 0)
        DestroyItem(*item);
    else if (currentSelectedItem == item->ItemDisplay)
        DisplayWeight(*item);
}

Ref<BaseItem> InventoryManager::CreateItem(const ItemPtr& identifier) {
    // An unknown model is logged and skipped before anything is stored, so the bag holds no entry
    // without a model and the rest of the batch still goes through.
    const ItemModel model = TavrinsDataBase::Instance()->GetItemDatabyitemID(identifier->itemModelID);
    if (!model) {
        LogWarning("The server sent the unknown item \"{}\".", identifier->itemModelID);
        return nullptr;
    }

    const auto item = ObjectPoolManager::Instance()->GetBaseitemObject(PoolKeys::normalItems, UI->itemContainers);
    // Places in use and freed places together run from 0 without gaps, so with none freed the
    // bag's size is the next new place. With three items at 0, 1 and 2 the next gets 3; if the one
    // at 1 has gone, the next gets 1. The size must be read before the item is inserted below.
    item->placeInBag = freedPlaces.empty() ? int(ItemInBag.size()) : freedPlaces.back();
    if (!freedPlaces.empty())
        freedPlaces.pop_back();
    // The record and the widget are stored under the same GUID in two maps; DestroyItem has to
    // erase both.
    CharacterData->ItemInServerbBag[identifier->itemGUID] = identifier;
    ItemInBag[identifier->itemGUID] = item;

    item->SetState(std::make_shared<ItemInventoryState>());
    item->Show(identifier, model);
    if (item->IsBroked())
        item->SetBroked(true);
    return item;
}

void InventoryManager::DestroyItem(BaseItem& item) {
    // The panel closes first, so that the selection doesn't go on pointing at a widget that is
    // back in the pool.
    if (currentSelectedItem == item.ItemDisplay)
        CloseDescriptionPanel();
    CharacterData->ItemInServerbBag.erase(item.DictionaryKey());
    CheckConsumeableitem(item.DictionaryKey());
    // This drops the bag's own reference. The widget is still used below, which works because
    // HandItemReceived holds a Ref to it during the call.
    ItemInBag.erase(item.DictionaryKey());
    freedPlaces.push_back(item.placeInBag);
    // Leaves the bag's state, so a tap on the pooled widget no longer opens a description.
    item.SetState(std::make_shared<DefaultState>());
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalItems, item.GetObject());
}

void InventoryManager::OnReceiveDurability(const std::string& guid, float durability) {
    const Ref<BaseItem> item = ItemInBag.Get(guid);
    if (!item)
        return;
    // The record is updated for each report, but only a broken item goes further. The broken mark
    // is not taken off here; ItemRepairState::UpdateDurability does that.
    item->ItemIdentifier->itemDurability = durability;
    if (!item->IsBroked())
        return;
    PopUP_Manager::Instance()->OpenWarning(item->ItemData->itemName + " is broke");
    item->SetBroked(true);
    QuestManager::Instance()->DisplayPopupByID("PTDG");
}

void InventoryManager::OnUpdatePlayerCoin(int coin) {
    UI->Gold_Coin_Txt->text = std::to_string(coin);
}

void InventoryManager::UpdateWieghtBar() {
    const float ratio = CharacterData->WeightRatio();
    UI->weightLevel->fill = ratio;
    UI->weightTxt->text =
        fmt::format("{} / {}", FormatFixed(CharacterData->weight, 0), FormatNumber(CharacterData->Maxweight()));

    // The exchange stores the new state and returns the old one, so the warning opens only on
    // crossing the limit and not at each update above it. A ratio of exactly 1 is not yet
    // overweight.
    const bool wasOverweight = std::exchange(CharacterData->IsOverweight, ratio > 1);
    if (!CharacterData->IsOverweight) {
        HUD_Managers::Instance()->DisactiveBuff(OverweightDebuff);
        // A weight of 80 out of 100 gives 0.8 and the orange bar; at 0.75 or less it is yellow.
        UI->weightLevel->color = ratio > 0.75f ? Color{1, 0.57f, 0} : Color{1, 0.89f, 0.19f};
        return;
    }
    if (!wasOverweight)
        PopUP_Manager::Instance()->OpenWarning("Is Overweight.");
    UI->weightLevel->color = Color::Red;
    HUD_Managers::Instance()->DisplayPermaBuff(OverweightDebuff);
    QuestManager::Instance()->DisplayPopupByID("PTF");
}

// Queries

std::string InventoryManager::GetMultipleItemGUID(const std::string& itemId) const {
    const std::vector<ItemPtr> entries = GetItemArrayById(itemId);
    // "empty" is an ordinary word here, so callers have to compare with it; a test for an empty
    // string would not catch a missing model.
    return entries.empty() ? "empty" : entries.front()->itemGUID;
}

int InventoryManager::GetItemQty(const std::string& guid) const {
    const Ref<BaseItem> item = ItemInBag.Get(guid);
    return item ? item->Qty() : 0;
}

// A model can be held under several GUIDs, so there is one record for each matching entry, in the
// bag's order. The whole bag is searched on each call.
std::vector<ItemPtr> InventoryManager::GetItemArrayById(const std::string& modelId) const {
    std::vector<ItemPtr> entries;
    for (const auto& [guid, item] : ItemInBag)
        if (item->ItemIdentifier->itemModelID == modelId)
            entries.push_back(item->ItemIdentifier);
    return entries;
}

std::vector<Ref<BaseItem>> InventoryManager::SellAbleItems() const {
    // The filter erases from a local list, so the bag itself is untouched.
    std::vector<Ref<BaseItem>> items = ItemInBag.Values();
    std::erase_if(items, [](const Ref<BaseItem>& item) {
        return !item->ItemData->isPurchaseable || item->IsLocked() || item->IsEquipped();
    });
    return items;
}

std::vector<Ref<BaseItem>> InventoryManager::ItemsOfType(MainType type) const {
    std::vector<Ref<BaseItem>> items = ItemInBag.Values();
    std::erase_if(items, [&](const Ref<BaseItem>& item) { return item->ItemData->mainType != type; });
    return items;
}
