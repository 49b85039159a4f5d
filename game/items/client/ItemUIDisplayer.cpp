/*
 * Fills in the pictures, texts and marks of item widgets in three shapes: a square tile, a wide
 * row and a market listing. The shared base picks the image by item id and the background by
 * rarity, and each shape adds its own parts on top. Widgets are reused, so setup methods hide what
 * an earlier use may have left showing, and Recycle clears click handlers and marks.
 */
#include "game/items/client/ItemUIDisplayer.h"

#include "engine/content/Registry.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/trade/client/shop/ShopManager.h"

REGISTER_COMPONENT(NormalItemUIDisplayer);
REGISTER_COMPONENT(LongItemUIDisplayer);
REGISTER_COMPONENT(MarketplaceItemUIDisplayer);

void ItemUIDisplayer::SetUpDefaultDisplay(const ItemScriptable& item) {
    SetDefaultFaded();
    ChangItemImage(item);
}

void ItemUIDisplayer::ChangItemImage(const ItemScriptable& item) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    // SetUpEmptySlot hides the image, so a tile that gets an item again has to show it here.
    ItemImage->SetActive(true);
    ItemImage->picture = data.GetItemImageByID(item.itemId);
    ItemBGImage->picture = data.GetItemBGByRarity(item.rarity);
}

void ItemUIDisplayer::ChangItemImage(const std::string& itemId) {
    const ItemModel model = TavrinsDataBase::Instance()->GetItemDatabyitemID(itemId);
    // For an id with no model, a default item carrying only that id stands in, so the picture is
    // still looked up by id and the background uses the default rarity.
    ItemScriptable unknown;
    unknown.itemId = itemId;
    ChangItemImage(model ? *model : unknown);
}

void ItemUIDisplayer::SetLevelText(int level) {
    // Displays without a NormalItem have no level label, and the call does nothing for them.
    if (NormalItem)
        NormalItem->Itemlevel->text = fmt::format("+{}", level);
}

void ItemUIDisplayer::Recycle() {
    SetDefaultFaded();
    // Handlers from the last use would otherwise still fire when the widget shows another item.
    ItemButton->Clicked.Clear();
    ItemButton->interactable = true;
    ItemImage->SetActive(true);
}

// The square tile

void NormalItemUIDisplayer::SetUpDefaultDisplay(const ItemScriptable& item) {
    ItemUIDisplayer::SetUpDefaultDisplay(item);
    ClearMarks();
}

void NormalItemUIDisplayer::ClearMarks() {
    StopHighLight();
    StopSelectedItem();
    Itemlevel->text.clear();
    ItemQty->text.clear();
    RequireText->SetActive(false);
    CancelButton->SetActive(false);
}

void NormalItemUIDisplayer::Recycle() {
    ItemUIDisplayer::Recycle();
    ClearMarks();
    HandelEquipIcon(false);
    SetAsBrokeItem(false);
    ItemQty->SetActive(true);
    CancelButton->Clicked.Clear();
    // Running the cooldown to its end, rather than stopping it midway, lets its completion handler
    // hide CD_Panel.
    cooldown.Complete();
}

void NormalItemUIDisplayer::HighLight() {
    Border->SetActive(true);
    GetObject().SetLocalScale(Vec3(1.1f));
}

void NormalItemUIDisplayer::StopHighLight() {
    Border->SetActive(false);
    // Also restores the full size after CloneObjectForEquipment, since Recycle reaches this
    // through ClearMarks.
    GetObject().SetLocalScale(Vec3(1));
}

void NormalItemUIDisplayer::SetUpMaterial(const ItemScriptable& item, int current, int required) {
    ChangItemImage(item);
    ItemQty->SetActive(false);
    RequireText->SetActive(true);
    SetActive(true);
    SetRequiretext(current, required);
}

void NormalItemUIDisplayer::SetRequiretext(int cur, int re) {
    // A requirement of 0 means that nothing is needed: only the held amount is shown and the tile
    // is never faded. Holding 2 of 5 gives a red "2/5" on a faded tile; 5 of 5 gives a black "5/5"
    // at normal strength.
    const bool lacking = re != 0 && (cur <= 0 || cur < re);
    RequireText->text = re == 0 ? std::to_string(cur) : fmt::format("{}/{}", cur, re);
    RequireText->color = lacking ? Color::Red : Color::Black;
    if (lacking)
        FadedItemdisplay();
    else
        SetDefaultFaded();
}

void NormalItemUIDisplayer::SetUpEmptySlot() {
    ItemBGImage->picture = TavrinsDataBase::Instance()->emptyBGItem;
    ItemImage->SetActive(false);
    RequireText->SetActive(false);
}

// Copies pictures only, not texts, marks or visibility. The border is copied only from another
// square tile, as other displays may use a different frame.
void NormalItemUIDisplayer::CloneDisplayItem(const ItemUIDisplayer& source) {
    ItemBGImage->picture = source.ItemBGImage->picture;
    ItemImage->picture = source.ItemImage->picture;
    if (source.NormalItem)
        Border->picture = source.Border->picture;
}

void NormalItemUIDisplayer::CloneDisplayWithQuantities(const ItemUIDisplayer& source) {
    CloneDisplayItem(source);
    ItemQty->text = source.NormalItem ? source.NormalItem->ItemQty->text : "";
}

void NormalItemUIDisplayer::CloneObjectForEquipment(const ItemUIDisplayer& source, bool isBroke) {
    CloneDisplayItem(source);
    Itemlevel->SetActive(true);
    ItemQty->SetActive(false);
    GetObject().SetLocalScale(Vec3(0.93f));
    GetObject().SetLocalPosition(Vec3(0));
    SetAsBrokeItem(isBroke);
    // A tap on the copy presses the original's button, so it does whatever the original does at
    // that moment. The button is captured by value and the source serves as the handler's owner.
    ItemButton->Clicked.Add(&source, [button = source.ItemButton] { button->Invoke(); });
}

void NormalItemUIDisplayer::ActiveCooldown(float seconds) {
    // A second call during a cooldown is ignored, so the running one keeps its remaining time.
    if (cooldown.IsPlaying())
        return;
    CD_Panel->fill = 1;
    CD_Panel->SetActive(true);
    // The linear ease makes the fill match the time left: halfway through it stands at 0.5.
    cooldown =
        FillTo(CD_Panel, 0, seconds).SetEase(Ease::Linear).OnComplete(this, [this] { CD_Panel->SetActive(false); });
}

// The wide row

void LongItemUIDisplayer::ShowName(const ItemScriptable& item) {
    SetUpDefaultDisplay(item);
    nameText->text = item.itemName;
}

void LongItemUIDisplayer::ShowPrice(int cost) {
    priceText->text = std::to_string(cost);
    price->SetActive(true);
}

void LongItemUIDisplayer::ShowNote(std::string note) {
    purchaseUpToText->text = std::move(note);
    purchaseUpTo->SetActive(true);
}

void LongItemUIDisplayer::SetUpCraftedDisplay(const ItemScriptable& item) {
    ShowName(item);
    DescriptionText->text = item.shortDescription;
    DescriptionText->SetActive(true);
    // The price and the note start hidden. SetUpShopComponents relies on this order and shows them
    // again after calling this method.
    price->SetActive(false);
    purchaseUpTo->SetActive(false);
}

void LongItemUIDisplayer::ToggleSelectLongItem(bool selected) {
    // Reads its pictures from the ShopManager without a check, so one must exist; Recycle tests
    // for that before calling.
    const ShopManager& shop = *ShopManager::Instance();
    const Color ink = selected ? Color::FromBytes(2, 2, 2) : Color::FromBytes(250, 238, 197);
    for (const Ref<Label>& label : {nameText, DescriptionText, priceText, purchaseUpToText})
        label->color = ink;
    GetObject().SetLocalScale(Vec3(selected ? 1.05f : 1));
    Border->picture = selected ? shop._longitemBG_selected : shop._longitemBG_default;
}

void LongItemUIDisplayer::SetUpShopComponents(const ItemScriptable& item, int cost) {
    SetUpCraftedDisplay(item);
    ShowPrice(cost);
    ShowNote("Purchase up to ∞");
}

void LongItemUIDisplayer::SetPurchaseUpToText(int max) {
    ShowNote(fmt::format("Purchase up to {}", max));
}

void LongItemUIDisplayer::SetUpMarketplaceitemComponent(const ItemScriptable& item, int qty, int lowestprice) {
    ShowName(item);
    ShowPrice(lowestprice);
    ShowNote(fmt::format("{} pcs. List on market", qty));
}

void LongItemUIDisplayer::SetUpSelectedMarketplaceItem(const ItemScriptable& item, int cost, const std::string& owner) {
    ShowName(item);
    ShowPrice(cost);
    ShowNote("Seller : " + owner);
}

void LongItemUIDisplayer::Recycle() {
    ItemUIDisplayer::Recycle();
    if (ShopManager::Instance())
        ToggleSelectLongItem(false);
    DescriptionText->SetActive(false);
}

void MarketplaceItemUIDisplayer::SetUpOwnerSellItem(const ItemScriptable& item, int price, bool isActive) {
    nameText->text = item.itemName;
    ChangItemImage(item);
    price_text->text = std::to_string(price);
    // An active listing shows neither the resell button nor the expiry text; an inactive one shows
    // both.
    ReSell->SetActive(!isActive);
    expire_text->SetActive(!isActive);
}
