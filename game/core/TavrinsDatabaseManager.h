#pragma once

#include "game/core/SystemElement.h"

class AppearanceScriptable;
class TavrinServerDataBase;
class TavrinsChestDataBase;

/// The root's data: the appearance meshes on both sides, the master data on the server.
class TavrinsDatabaseManager : public SystemElement {
public:
    std::shared_ptr<AppearanceScriptable> allAppearanceDatabase;
    /// These two are empty on a client.
    Ref<TavrinServerDataBase> serverDataBase;
    Ref<TavrinsChestDataBase> chestDataBase;

    Task<void> Initialize();
};
