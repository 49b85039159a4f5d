#pragma once

#include "game/core/Singleton.h"
#include "game/items/client/UI_Storage_Pop_Up.h"

/// Holds the storage panel, which nothing in the game opens.
class StorageManager : public Singleton<StorageManager> {
public:
    Ref<UI_Storage_Pop_Up> UI;

private:
    void OnStart() override;
};

/// Marks the group of item managers; it has no state.
class ItemManagers : public Singleton<ItemManagers> {};
