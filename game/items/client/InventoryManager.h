#pragma once

#include "game/core/Singleton.h"
#include "game/items/SwapWeaponState.h"
#include "game/items/client/BaseItem.h"
#include "game/items/client/UI_Inventory_PopUp.h"

namespace engine {
class Camera;
}

class CharacterData;
class Consumable_ScriptableObject;
class PlayerComponents;

/// The bag window and the client's copy of the bag. It asks, and changes the bag only when the server answers.
class InventoryManager : public Singleton<InventoryManager> {
public:
    Ref<::CharacterData> CharacterData;
    Ref<UI_Inventory_PopUp> UI;
    /// By item GUID.
    OrderedMap<std::string, Ref<BaseItem>> ItemInBag;
    Ref<ItemUIDisplayer> currentSelectedItem;
    Ref<Camera> inventoryCamera;
    Ref<Object> ObjRotatePlayer;
    /// Kept by the player's animation states.
    bool IsCanSwapWeapon = false;

    float rotationSpeed = 100;
    FIELDS(rotationSpeed)

    // The window

    void InitializedLocalInventoryManagers();
    void OpenInventory();
    void CloseInventory();
    bool IsActive() const;
    Ref<PlayerComponents> Player() const;
    void OnClickedSortingButton(Ref<Button> button);

    // The contents

    void OnReceiveItem(const List<ItemPtr>& identifiers);
    void OnReceiveDurability(const std::string& guid, float durability);
    void OnUpdatePlayerCoin(int coin);
    void UpdateWieghtBar();

    /// The GUID of the first entry of that model, or "empty".
    std::string GetMultipleItemGUID(const std::string& itemId) const;
    int GetItemQty(const std::string& guid) const;
    std::vector<ItemPtr> GetItemArrayById(const std::string& modelId) const;
    std::vector<Ref<BaseItem>> SellAbleItems() const;
    std::vector<Ref<BaseItem>> EquipableItems() const { return ItemsOfType(MainType::Equipable); }
    std::vector<Ref<BaseItem>> ItemsOfType(MainType type) const;

    // The description panel

    /// What a tap on a widget in the bag does.
    void ShowDescription(BaseItem& item);
    void OpenDescriptionPanel();
    void CloseDescriptionPanel();
    void MoveDescriptionToOther(Ref<Object> pos);
    void ReturnDescriptionToINV();
    /// Highlights that display; none takes the highlight away.
    void RescaleSelectedItem(Ref<ItemUIDisplayer> display);

    void DisplayitemDetail(const BaseItem& item, bool isBroke);
    /// The name, picture, rarity, unit weight, bonuses and text of a model that need not be held.
    void DisplayModelDetail(const ItemScriptable& model);
    void DisplayEffectContents(const Consumable_ScriptableObject& data);
    void DisplayStatusContents(const Equipable_ScriptableObject& data, bool isBroke);
    void DisplayStatusContents(const BaseItem& item, bool isBroke);
    void DisPlayDescriptionText(const std::string& text);
    void ResetDescriptionText();
    void ResetDescriptionButton();
    void InitializeDescriptionButton(BaseItem& item);
    int CalculateEquipSlot(const ItemScriptable& item) const;

    // Requests

    void EquipItem(const Text& guid, int slot);
    void UnequipItem(const Text& guid);
    void AddItem(const ItemStruct& item);
    void AddItem(const List<ItemStruct>& items);
    void RemoveItem(const ItemStruct& item);
    void RemoveItem(const List<ItemStruct>& items);
    void RemoveConsumableOnSlot(int slot);
    void AddConsumableOnSlot(int slot, const Text& guid);
    void ForceEquipConsumable(const List<int>& removeslot, int targetAddSlot, const Text& consumId);
    void SwapWeapon();

    // Answers

    void EquipEquipment(const std::string& guid, int slot);
    void ReplaceEquipment(const std::string& guid, const std::string& PriorGUID, int slot);
    void UnEquipEquipment(const std::string& RemoveGUID, int slot);
    void HandleSwapWeapon(SwapWeaponState state, const std::string& modelId);
    void HandleBrokenItemDebuff();
    /// The slot that holds the item; 0 if none does.
    int IdentifyConsumeableSlot(const std::string& guid) const;

private:
    void InitCamera();
    void AdjustTextureRenderEvent(Object& render);
    void OnBeginDrag(const PointerEvent& pointer);
    void OnDrag(const PointerEvent& pointer);
    void ShowWindow(bool open);
    void SortBag();

    void SortingByType(const std::string& buttonname);
    Ref<Image> GetSortingIcon(const std::string& IconName) const;
    void ReturnCurrentSortingButtonToDefault(const std::string& IconName);

    void HandItemReceived(const ItemPtr& identifier);
    Ref<BaseItem> CreateItem(const ItemPtr& identifier);
    void DestroyItem(BaseItem& item);
    void CheckConsumeableitem(const std::string& guid);

    void PlaceDescription(Ref<Object> parent, bool withButtons);
    void DisplayHeading(const ItemScriptable& model);
    void DisplayWeight(const BaseItem& item);
    void DisplayStats(const List<StatStruct>& stats, bool isBroke);
    void InitializedLockedButton(std::function<void()> action);
    void OnClickedLocked(BaseItem& item);
    void DisplayLockedItem(const BaseItem& item);
    void InitializedDiscardItemButton(BaseItem& item);
    void ActiveDiscardItem(BaseItem& item);
    std::function<void()> OnDiscardItem(const BaseItem& item);
    void ToggleEquipped(const BaseItem& item);

    Ref<Object> GetEquipSlotParent(int slot) const;
    void DisplayCloneItemOnEquipSlot(BaseItem& item, int slot);
    void ShowMainWeaponType();
    void SwapWeaponDisplay();
    void ShowEquipmentChange();
    Routine CoolDownSwapWeapon(float duration);

    Ref<Button> _currentSortingButton;
    /// From the press that opens the window to the press that closes it.
    bool windowOpen = false;
    Vec2 lastDragPosition{0};
    /// The `placeInBag` of widgets that have gone; the next new one takes the last.
    std::vector<int> freedPlaces;
    Tween windowFade, hudFade, descriptionFade;
    Routine swapCooldown;
};
