/*
 * Gathers the widgets of the bag window in one component, so that the code driving the window can
 * reach them by member. It has no behaviour of its own: the members are references to the frame,
 * the equipment slots, the sorting tabs and the description panel, and the list at the end names
 * them again for the engine.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The parts of the bag window. Other windows borrow `BagContents` (tabs, grid and weight) and `DesPanel`;
/// both fill whatever they are put under.
class UI_Inventory_PopUp : public Component {
public:
    Ref<CanvasGroup> UI_inventory_panel, inventoryTab;
    Ref<Object> inventory_ref_position, BagContents, weight_contents, itemContainers, CoinContent, render;
    Ref<Button> inventoryCloseButton;
    Ref<Label> Gold_Coin_Txt, weightTxt;
    Ref<Image> weightLevel;

    // One object for each place where equipment is worn: two for weapons and six for armour.
    Ref<Object> weaponSlot1, weaponSlot2, helmSlot, cuirassSlot, gauntletsSlot, cuissesSlot, greavesSlot, vielSlot;

    Ref<Object> sortButton_Container;
    // There are seven tab buttons but six icons below: the key items button has none, so the two
    // groups cannot be walked in step to the end.
    Ref<Button> allSortingButton, weaponSortingButton, equipmentsSortingButton, consumablesSortingButton,
        materialsSortingButton, runesSortingButton, keyItemsSortingButton;
    Ref<Image> allSorting_Icon, weaponSorting_Icon, equipmentsSorting_Icon, consumablesSorting_Icon,
        materialsSorting_Icon, runesSorting_Icon;

    Ref<CanvasGroup> DesPanel;
    // The locked and unlocked icons are separate objects, as are the broken overlay and the
    // durability background, so each can be switched by itself.
    Ref<Object> DescriptionPos, LockContent, iconLocked_IMG, iconUnLock_IMG, DescriptionDisplayItemBroken, Durable_Bg;
    Ref<Button> lockedButton, discardButton, closeButton, close_Description_BTN, equipButton, enchanceButton;
    Ref<Image> DescriptionDisplayItemImage, DescriptionDisplayItemBoarder, durabilityBar, tierBG;
    Ref<Label> descriptionItemNameText, descriptionItemRarityText, descriptionitemLevel, Description_Weight,
        equipButtonText;
    Ref<Object> ItemStatus, ItemEffect, ItemDescription, effectLine, descriptionLine;
    Ref<Label> mainStatusText, mainStatusValueText, itemEffectText, itemEffectValueText, descriptionText;

    // Names each reference declared above, in the same order. A new member has to be added here as
    // well to be among the fields that the macro is given.
    FIELDS(UI_inventory_panel, inventoryTab, inventory_ref_position, BagContents, weight_contents, itemContainers,
           CoinContent, render, inventoryCloseButton, Gold_Coin_Txt, weightTxt, weightLevel, weaponSlot1, weaponSlot2,
           helmSlot, cuirassSlot, gauntletsSlot, cuissesSlot, greavesSlot, vielSlot, sortButton_Container,
           allSortingButton, weaponSortingButton, equipmentsSortingButton, consumablesSortingButton,
           materialsSortingButton, runesSortingButton, keyItemsSortingButton, allSorting_Icon, weaponSorting_Icon,
           equipmentsSorting_Icon, consumablesSorting_Icon, materialsSorting_Icon, runesSorting_Icon, DesPanel,
           DescriptionPos, LockContent, iconLocked_IMG, iconUnLock_IMG, DescriptionDisplayItemBroken, Durable_Bg,
           lockedButton, discardButton, closeButton, close_Description_BTN, equipButton, enchanceButton,
           DescriptionDisplayItemImage, DescriptionDisplayItemBoarder, durabilityBar, tierBG, descriptionItemNameText,
           descriptionItemRarityText, descriptionitemLevel, Description_Weight, equipButtonText, ItemStatus, ItemEffect,
           ItemDescription, effectLine, descriptionLine, mainStatusText, mainStatusValueText, itemEffectText,
           itemEffectValueText, descriptionText)
};
