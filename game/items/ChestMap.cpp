/*
 * Builds the chest maps of a world and finds chests in them by object name. ChestManagerScriptable
 * makes the copies, Current picks the first of them, and the lookups search either the world
 * chests or the offline ones.
 */
#include "game/items/ChestMap.h"

#include "engine/content/Registry.h"
#include "game/core/World_Scene_Manager.h"
#include "game/items/ChestManagerScriptable.h"
#include "game/items/InteractChest.h"

REGISTER_COMPONENT(ChestMap);
REGISTER_ASSET(ChestManagerScriptable);

namespace {

// The first match wins, so names should be unique within a list.
Ref<InteractChest> Named(const std::vector<Ref<InteractChest>>& chests, std::string_view name) {
    for (const Ref<InteractChest>& chest : chests)
        if (chest->GetObject().Name() == name)
            return chest;
    return nullptr;
}

}  // namespace

void ChestManagerScriptable::Init() {
    // Earlier references are dropped first, so that GetChestMap returns a map from the latest
    // call.
    listChestMapInstantiate.clear();
    for (const TemplatePtr& map : listChestMap)
        listChestMapInstantiate.push_back(Instantiate<ChestMap>(map));
}

Ref<ChestMap> ChestManagerScriptable::GetChestMap() const {
    return listChestMapInstantiate.empty() ? nullptr : listChestMapInstantiate.front();
}

Ref<ChestMap> ChestMap::Current() {
    const Ref<World_Scene_Manager> world = World_Scene_Manager::Instance();
    return world && world->chestManagerScriptable ? world->chestManagerScriptable->GetChestMap() : nullptr;
}

// Numbers follow the order of WorldChests: with three fixed and two random chests, the random ones
// become ChestID3 and ChestID4. Reordering either list changes the IDs.
void ChestMap::SetChestID() {
    int number = 0;
    for (const Ref<InteractChest>& chest : WorldChests())
        chest->GetObject().SetName(fmt::format("ChestID{}", number++));
}

std::vector<Ref<InteractChest>> ChestMap::WorldChests() const {
    std::vector<Ref<InteractChest>> all = chestData;
    all.insert(all.end(), chestDataRandomActive.begin(), chestDataRandomActive.end());
    return all;
}

Ref<InteractChest> ChestMap::GetChest(std::string_view chestID) const {
    return Named(WorldChests(), chestID);
}

Ref<InteractChest> ChestMap::GetChestOffline(std::string_view chestID) const {
    return Named(chestOffline, chestID);
}
