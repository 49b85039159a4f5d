/*
 * Loads the appearance asset and, on the server, adds the two databases next to it. TavrinsSystem
 * awaits this before it initializes the scene manager, whose world set-up uses the chest database.
 */
#include "game/core/TavrinsDatabaseManager.h"

#include "engine/content/Registry.h"
#include "game/core/AppearanceScriptable.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/TavrinsChestDataBase.h"

REGISTER_COMPONENT(TavrinsDatabaseManager);
REGISTER_ASSET(AppearanceScriptable);

Task<void> TavrinsDatabaseManager::Initialize() {
    allAppearanceDatabase = Service<Resources>().Load<AppearanceScriptable>("Appearance/AppearanceData");
    if (TavrinsSystem::IsServer()) {
        serverDataBase = AddComponent<TavrinServerDataBase>();
        chestDataBase = AddComponent<TavrinsChestDataBase>();
    }
    // Start-up goes on a frame later, on a client as well.
    co_await NextFrame();
}
