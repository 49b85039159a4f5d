#pragma once

#include <array>

#include "engine/widgets/Canvas.h"
#include "game/items/ItemStruct.h"

class ItemUIDisplayer;

/// Shows up to ten received items. It lies on its own hidden panel, so that it is created, and takes its
/// tiles, only when first shown.
class UI_ReceiveItem_Popup : public Component {
public:
    Ref<CanvasGroup> Panel;
    Ref<Object> itemContainers;
    FIELDS(Panel, itemContainers)

    void DisplayReceiveItemPopup(const List<ItemStruct>& items);
    void DisplayReceiveItemPopup(const ItemStruct& item);

private:
    void OnCreate() override;

    std::array<Ref<ItemUIDisplayer>, 10> receivedItemPool;
};
