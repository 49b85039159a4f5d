/*
 * Files the scene's landmark icons by id, and turns the current bonfire's id into one that can be
 * sent for unlocking. The map's sheets must exist before the icons are filed, since looking one up
 * does not create it.
 */
#include "game/quests/client/map/BonefireManager.h"

#include "engine/content/Registry.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/map/Map_Manager.h"

REGISTER_COMPONENT(BonefireManager);

namespace {

constexpr int BonfireCount = 11;

}  // namespace

void BonefireManager::GenerateIconObjData() {
    for (const Ref<Object>& icon : AllIconInMap) {
        const std::string id = LandMarkIdOf(icon->Name());
        Generated_All_Icon[id] = icon;
        const auto landmark = TavrinsDataBase::Instance()->GetLandMarkDatabyID(id);
        // An icon whose landmark or sheet is unknown is still kept in `Generated_All_Icon`.
        if (auto* sheet = landmark ? Map_Manager::Instance()->GetIconLocationObjInMapList(landmark->NumOfMap) : nullptr)
            (*sheet)[id] = icon;
    }
}

std::string BonefireManager::GetBonefireID() const {
    for (int number = 1; number <= BonfireCount; ++number)
        if (currentBonfireId == BonfireId(number))
            return currentBonfireId;
    return BonfireId(1);
}

void BonefireManager::UnlockTest() {
    Map_Manager::Instance()->SendUnlockThisLocation(GetBonefireID());
}
