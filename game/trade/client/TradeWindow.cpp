/*
 * Keeps a label at the player's coins and carries out the steps that the trade windows share.
 * Opening and closing a window go in pairs, since the one stops the player's movement and the
 * other allows it again. Rows and tiles are borrowed from the object pool and go back under the
 * same key they were taken with. The accessors reach through the local player without a check, so
 * that player must exist before they are called.
 */
#include "game/trade/client/TradeWindow.h"

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"
#include "engine/widgets/ScrollView.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/ui/client/UI_Manager.h"

namespace {

/// Keeps the label on its object at the player's coins.
class CoinCounter : public Component {
    void LateUpdate() override {
        // Until there is a local player the label keeps its text, as `PlayerCoin` would go through
        // a null player.
        if (LocalPlayer())
            GetComponent<Label>()->text = FormatGrouped(TradeWindow::PlayerCoin());
    }
};

REGISTER_COMPONENT(CoinCounter);

}  // namespace

namespace TradeWindow {

void Open(Object& window, std::string_view backdrop) {
    window.SetActive(true);
    UI_Manager::Instance()->OnActivePanel(true, TavrinsDataBase::Instance()->GetBgScene(backdrop));
    LocalPlayer()->PlayerInputManager->SetMovementInputDisable();
}

void Close(Object& window) {
    window.SetActive(false);
    UI_Manager::Instance()->OnActivePanel(false);
    LocalPlayer()->PlayerInputManager->SetMovementInputEnable();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

CharacterData& Character() {
    return *LocalPlayer()->CharacterData;
}

PlayerRPCManager& RPC() {
    return *LocalPlayer()->RPC;
}

int PlayerCoin() {
    return Character().coin;
}

ItemModel ModelOf(const std::string& itemId) {
    return TavrinsDataBase::Instance()->GetItemDatabyitemID(itemId);
}

// A missing stack and a locked one both count as 0, so an unlocked stack of 12 gives 12 and the
// same stack locked gives 0.
int UsableQty(const std::string& itemId) {
    const InventoryManager& bag = *InventoryManager::Instance();
    const Ref<BaseItem> stack = bag.ItemInBag.Get(bag.GetMultipleItemGUID(itemId));
    return stack && !stack->IsLocked() ? stack->Qty() : 0;
}

Ref<LongItemUIDisplayer> TakeRow(Ref<Object> container) {
    return ObjectPoolManager::Instance()->GetUIItem(PoolKeys::longDisplayItem, container)->LongItem;
}

Ref<NormalItemUIDisplayer> TakeTile(Ref<Object> container) {
    return ObjectPoolManager::Instance()->GetUIItem(PoolKeys::normalDisplayItem, container)->NormalItem;
}

void ReturnRow(Object& row) {
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::longDisplayItem, &row);
}

void ReturnTile(Object& tile) {
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalDisplayItem, &tile);
}

void ReturnRows(const Object& container) {
    for (const Ref<Object>& row : container.Children())
        ReturnRow(*row);
}

void ReturnTiles(const Object& container) {
    for (const Ref<Object>& tile : container.Children())
        ReturnTile(*tile);
}

void ScrollToTop(const Object& content) {
    const Ref<Object> list = content.Parent();
    // Only the direct parent of the content is looked at; without a `ScrollView` there, nothing
    // happens.
    if (const Ref<ScrollView> scroll = list ? list->GetComponent<ScrollView>() : nullptr)
        scroll->SetValue(1);
}

void SayWhatTheListOffers(const Object& well, std::string_view nothing) {
    const Ref<Object> line = well.Find("Nothing");
    // The well needs children named "Hint" and "Nothing", of which exactly one is left active.
    well.Find("Hint")->SetActive(nothing.empty());
    line->SetActive(!nothing.empty());
    line->GetComponent<Label>()->text = nothing;
}

void SetPicture(const Button& button, TexturePtr picture) {
    button.GetComponent<Image>()->picture = std::move(picture);
}

// Only the alpha changes, so the image keeps its tint. The old button goes dark before the new one
// lights, so that choosing the lit button again leaves it lit.
void LightFilter(Ref<Button>& lit, Ref<Button> chosen) {
    if (lit)
        lit->GetComponent<Image>()->color.a = 0;
    lit = chosen;
    if (lit)
        lit->GetComponent<Image>()->color.a = 1;
}

void MoveHighlight(Ref<BaseItem>& lit, Ref<BaseItem> chosen) {
    if (lit)
        lit->ItemDisplay->NormalItem->StopHighLight();
    // The caller's reference is overwritten only after the old item's highlight has stopped, as
    // nothing else here remembers that item.
    lit = chosen;
    if (lit)
        lit->ItemDisplay->NormalItem->HighLight();
}

}  // namespace TradeWindow
