#pragma once

#include "engine/widgets/Widgets.h"
#include "game/items/ItemScriptable.h"

class LongItemUIDisplayer;
class MarketplaceItemUIDisplayer;
class NormalItemUIDisplayer;

/// Draws an item: its picture on the background of its rarity.
class ItemUIDisplayer : public Component {
public:
    Ref<engine::CanvasGroup> CanvasGroup;
    Ref<Button> ItemButton;
    Ref<Image> ItemBGImage, ItemImage, Border;
    Ref<Label> nameText;
    FIELDS(CanvasGroup, ItemButton, ItemBGImage, ItemImage, Border, nameText)

    /// Itself, as the one of these that it is.
    Ref<NormalItemUIDisplayer> NormalItem;
    Ref<LongItemUIDisplayer> LongItem;
    Ref<MarketplaceItemUIDisplayer> Marketplace;

    virtual void SetUpDefaultDisplay(const ItemScriptable& item);
    virtual void SelectedItem() {}
    virtual void StopSelectedItem() {}

    void ChangItemImage(const ItemScriptable& item);
    void ChangItemImage(const std::string& itemId);
    void SetDefaultFaded() { CanvasGroup->alpha = 1; }
    void FadedItemdisplay() { CanvasGroup->alpha = 0.7f; }
    /// Only the square tile has a level to show.
    void SetLevelText(int level);
    /// Undoes what its last user did to it; the pool calls this when it comes back.
    virtual void Recycle();
};

/// The square tile, "Items/Tile".
class NormalItemUIDisplayer : public ItemUIDisplayer {
public:
    NormalItemUIDisplayer() { NormalItem = this; }

    Ref<Object> EquipIcon, BrokenPanel, SelectIMG;
    Ref<Image> CD_Panel;
    Ref<Label> Itemlevel, ItemQty, RequireText;
    Ref<Button> CancelButton;
    FIELDS_WITH_BASE(ItemUIDisplayer, EquipIcon, BrokenPanel, SelectIMG, CD_Panel, Itemlevel, ItemQty, RequireText,
                     CancelButton)

    void SetUpDefaultDisplay(const ItemScriptable& item) override;
    void SelectedItem() override { SelectIMG->SetActive(true); }
    void StopSelectedItem() override { SelectIMG->SetActive(false); }
    void Recycle() override;

    void HighLight();
    void StopHighLight();
    void HandelEquipIcon(bool on) { EquipIcon->SetActive(on); }
    void SetAsBrokeItem(bool on) { BrokenPanel->SetActive(on); }
    void SetUpMaterial(const ItemScriptable& item, int current, int required);
    void SetRequiretext(int cur, int re);
    void SetUpEmptySlot();
    void CloneDisplayItem(const ItemUIDisplayer& source);
    void CloneDisplayWithQuantities(const ItemUIDisplayer& source);
    /// Becomes the copy on an equipment slot, whose tap is one on `source`.
    void CloneObjectForEquipment(const ItemUIDisplayer& source, bool isBroke);
    /// Does nothing while a cooldown is showing.
    void ActiveCooldown(float seconds);

private:
    void ClearMarks();

    Tween cooldown;
};

/// The wide row of shop, crafting and marketplace lists, "Items/Row".
class LongItemUIDisplayer : public ItemUIDisplayer {
public:
    LongItemUIDisplayer() { LongItem = this; }

    Ref<Label> priceText, purchaseUpToText, DescriptionText;
    Ref<Object> price, purchaseUpTo;
    FIELDS_WITH_BASE(ItemUIDisplayer, priceText, purchaseUpToText, DescriptionText, price, purchaseUpTo)

    void SetUpCraftedDisplay(const ItemScriptable& item);
    void ToggleSelectLongItem(bool selected);
    void SetUpShopComponents(const ItemScriptable& item, int cost);
    void SetPurchaseUpToText(int max);
    void SetUpMarketplaceitemComponent(const ItemScriptable& item, int qty, int lowestprice);
    void SetUpSelectedMarketplaceItem(const ItemScriptable& item, int cost, const std::string& owner);
    void Recycle() override;

private:
    void ShowName(const ItemScriptable& item);
    void ShowPrice(int cost);
    void ShowNote(std::string note);
};

/// A row of the player's own listings, "Items/Listing".
class MarketplaceItemUIDisplayer : public ItemUIDisplayer {
public:
    MarketplaceItemUIDisplayer() { Marketplace = this; }

    Ref<Label> price_text, expire_text;
    Ref<Button> CancelSell, ReSell;
    FIELDS_WITH_BASE(ItemUIDisplayer, price_text, expire_text, CancelSell, ReSell)

    void SetUpOwnerSellItem(const ItemScriptable& item, int price, bool isActive);
};

/// An entry of a shop's or a workshop's list.
struct ItemDisplayStruct {
    ItemModel itemData;
    Ref<ItemUIDisplayer> displayer;
    bool IsSelected = false;

    bool IsValuate() const { return itemData != nullptr; }
};
