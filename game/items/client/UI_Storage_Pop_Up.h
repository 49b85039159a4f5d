#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The parts of the storage panel. Nothing in the game opens it.
class UI_Storage_Pop_Up : public Component {
public:
    Ref<Object> storageContents, bagContents;
    Ref<Button> raritySortButton, leaveButton;
    /// All, main weapon, equipment, consumable, charm, rune, material and other.
    std::vector<Ref<Button>> filterButtons;
    std::vector<Ref<Image>> filterHighlights;
    Ref<Button> bagSelectAllButton, bagCancelButton, bagConfirmButton;
    Ref<Button> storageSelectAllButton, storageCancelButton, storageConfirmButton;

    FIELDS(storageContents, bagContents, raritySortButton, leaveButton, filterButtons, filterHighlights,
           bagSelectAllButton, bagCancelButton, bagConfirmButton, storageSelectAllButton, storageCancelButton,
           storageConfirmButton)
};
