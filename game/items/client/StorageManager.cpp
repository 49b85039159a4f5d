/*
 * Registers the storage classes with the engine and, on start, takes the storage panel over from
 * the UI manager.
 */
#include "game/items/client/StorageManager.h"

#include "engine/content/Registry.h"
#include "game/items/StorageScriptableObject.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(ItemManagers);
REGISTER_COMPONENT(StorageManager);
REGISTER_COMPONENT(UI_Storage_Pop_Up);
REGISTER_ASSET(StorageScriptableObject);

void StorageManager::OnStart() {
    UI = UI_Manager::Instance()->Storage_PopUp;
}
