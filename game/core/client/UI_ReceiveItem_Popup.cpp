/*
 * Shows received items in ten tiles that are taken from the pool once, at creation, and filled
 * again for each showing.
 */
#include "game/core/client/UI_ReceiveItem_Popup.h"

#include "engine/content/Registry.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/ItemUIDisplayer.h"

REGISTER_COMPONENT(UI_ReceiveItem_Popup);

void UI_ReceiveItem_Popup::OnCreate() {
    for (Ref<ItemUIDisplayer>& tile : receivedItemPool)
        tile = ObjectPoolManager::Instance()->GetUIItem(PoolKeys::normalItems, itemContainers);
}

void UI_ReceiveItem_Popup::DisplayReceiveItemPopup(const ItemStruct& item) {
    DisplayReceiveItemPopup(List<ItemStruct>{item});
}

void UI_ReceiveItem_Popup::DisplayReceiveItemPopup(const List<ItemStruct>& items) {
    // Has to come before the loop: the first activation creates this component and so fills the
    // tile array.
    Panel->SetActive(true);
    // With 3 known items, tiles 0 to 2 are filled and 3 to 9 hidden. An unknown item id hides its
    // tile, and items after the tenth are not shown.
    for (std::size_t index = 0; index < receivedItemPool.size(); ++index) {
        ItemUIDisplayer& tile = *receivedItemPool[index];
        const ItemModel model =
            index < items.size() ? TavrinsDataBase::Instance()->GetItemDatabyitemID(items[index].itemId) : nullptr;
        tile.SetActive(model != nullptr);
        if (model) {
            tile.SetUpDefaultDisplay(*model);
            tile.NormalItem->ItemQty->text = std::to_string(items[index].qty);
        }
    }
}
