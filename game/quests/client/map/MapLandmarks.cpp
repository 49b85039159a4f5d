// Map_Manager: unlocked landmarks, and teleporting to them.

#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/client/UILoading.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/map/BonfireBehavior.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/ui/sound/BGMManager.h"
#include "game/ui/sound/TavrinsSoundManager.h"
#include "game/ui/sound/UISound.h"

namespace {

constexpr int TestBonfires = 10;

/// Empty if the scene has no icon for that landmark.
Ref<Object> IconOf(Map_Manager& map, const std::string& id) {
    const auto landmark = TavrinsDataBase::Instance()->GetLandMarkDatabyID(id);
    const Map_Manager::Icons* sheet = landmark ? map.GetIconLocationObjInMapList(landmark->NumOfMap) : nullptr;
    return sheet && sheet->contains(id) ? sheet->at(id) : nullptr;
}

}  // namespace

Map_Manager::Icons* Map_Manager::GetIconLocationObjInMapList(int NumOfMap) {
    // Points at the live sheet, so callers can add icons through it. An unknown number gives null,
    // and no empty sheet is made for it.
    const auto sheet = Map_All_Icon_Obj_Dictionary.find(NumOfMap);
    return sheet == Map_All_Icon_Obj_Dictionary.end() ? nullptr : &sheet->second;
}

// Unlocking

bool Map_Manager::IsUnlocked(std::string_view id) const {
    return std::ranges::count(LocationUnlocked_List, id) > 0;
}

void Map_Manager::SendUnlockThisLocation(const std::string& id) {
    SendUnlockThisLocation(List<Text>{Text(id)});
}

// Only asks the server; nothing is unlocked here until `LocalUnlockThisLocation` runs.
void Map_Manager::SendUnlockThisLocation(const List<Text>& ids) {
    LocalPlayer()->RPC->CmdSendUnlockThisLandMark(ids);
}

void Map_Manager::TestSetActiveAllBonfire() {
    List<Text> ids;
    // Numbers start at 1, so this gathers the ids of bonfires 1 to 10 and sends them in a single
    // request.
    for (int number = 1; number <= TestBonfires; ++number)
        ids.emplace_back(BonfireId(number));
    SendUnlockThisLocation(ids);
}

void Map_Manager::LocalUnlockThisLocation(const std::string& loctionId) {
    // Listed before the bonfire is told, because `FirstUnlockThis` asks `IsUnlocked` and would
    // otherwise leave the fire unlit.
    LocationUnlocked_List.push_back(loctionId);
    ActiveIcon(loctionId);
    const Ref<Object> icon = IconOf(*this, loctionId);
    // The icon sits at or below its bonfire in the scene; a landmark without a bonfire just gets
    // its icon shown.
    if (const Ref<BonfireBehavior> bonfire = icon ? icon->GetComponentInParents<BonfireBehavior>() : nullptr)
        bonfire->FirstUnlockThis();
}

void Map_Manager::ActiveIcon(const std::string& Id) {
    const Ref<Object> icon = IconOf(*this, Id);
    if (!icon)
        return;
    icon->SetActive(true);
    // The landmark needs no null check: `IconOf` found an icon, which it does only for a landmark
    // in the database.
    for (const std::string& npc : TavrinsDataBase::Instance()->GetLandMarkDatabyID(Id)->NpcInCity)
        if (const Ref<Object> npcIcon = IconOf(*this, npc))
            npcIcon->SetActive(true);
}

// Each id is appended to `LocationUnlocked_List`, so that list itself must not be passed in.
void Map_Manager::ActiveUnlocedTower(const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        LocalUnlockThisLocation(id);
}

// Shows the icons of what is already unlocked. It goes through `ActiveIcon` alone, so the list
// does not grow while it is walked and no bonfire plays its sound again.
void Map_Manager::ActiveIconMapOnGen() {
    for (const std::string& id : LocationUnlocked_List)
        ActiveIcon(id);
}

// Teleporting

void Map_Manager::ActivePopUp() {
    UI().popUp->SetActive(true);
    PlayUISound(UIEnums::HUD::UI_Warning_PopUp);
}

void Map_Manager::ClickCancelPopUp() {
    PlayUISound(UIEnums::UniversalUI::UI_Cancel);
    UI().popUp->SetActive(false);
    ResetDataCreatedPin();
}

// Needs `currentIcondata` to be set. The loading screen goes up before the request and stays until
// `CloseOnLanding` takes it down.
void Map_Manager::OnTeleport() {
    PlayUISound(UIEnums::Map::UI_Map_Teloport_Confirm);
    SystemLoading()->OnOpenLoadingScene();
    LocalPlayer()->PlayerCombat()->ServerTeleportPlayer(currentIcondata->Position);
}

void Map_Manager::Teleported() {
    CloseOnLanding();
}

Routine Map_Manager::CloseOnLanding() {
    // The wait also ends if the local player goes away, so the player is checked again before
    // anything is closed.
    co_await Until([] { return !LocalPlayer() || LocalPlayer()->MovementStateMachine->IsGround(); });
    if (!LocalPlayer())
        co_return;
    SystemLoading()->OnCloseLoadingScene();
    CloseMap();
    SystemSound()->soundBGM->MenuSceneToGameScene();
}
