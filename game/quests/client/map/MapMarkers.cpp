// Map_Manager: the minimap, quest icons, and the two markers that point the way.

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/sound/UISound.h"

namespace {

// Heights in the world; the player's marker is that far above the player.
constexpr float IconHeight = 1150;
constexpr float MarkerHeight = 1100;
constexpr float SquareMarkerHeight = 1000;
constexpr float PlayerMarkerHeight = 1020;

// Before scaling. A quest giver's icon is scaled far less than the others, so its picture is larger.
constexpr float IconSize = 0.5f;
constexpr float QuestGiverSize = 2;

// A quest giver's icon and a pin lie higher over the ground than the icons of places and bonfires, so they show over
// them: a quest offered in the town is seen among the shops round it. The pin of the tracked quest's goal points at
// it with its tip and stands north of it, taller than the icon of a place, and lies under them: the place where the
// goal stands, such as the town's bonfire by a townsperson, reads whole, and the pin's head over it. Taps pass
// through a quest's icon to the place under it.
constexpr int GoalOrder = 1;
constexpr int QuestIconOrder = 4;
constexpr int PinOrder = 5;
const Vec2 Tip(0.5f, 0), Middle(0.5f);

/// Where the goal's pin stands its tip: on the goal, but on the minimap's rim, where it only shows the way, its middle,
/// so that the round keeps it whole whichever way it points.
void PointAtTheGoal(SpriteRenderer& icon, bool onTheRim) {
    if (icon.GetObject().Name().starts_with("IQ"))
        icon.pivot = onTheRim ? Middle : Tip;
}

}  // namespace

void Map_Manager::Update() {
    const Ref<PlayerComponents> player = LocalPlayer();
    if (IsMapGen && player && player->MovementStateMachine && player->MovementStateMachine->isMoving)
        MiniMapPositionUpdate();
}

void Map_Manager::MiniMapPositionUpdate() {
    const Vec3 player = LocalPlayer()->Position();
    MiniMapCam()->GetObject().SetPosition(player + Axis::Up * CameraHeight);
    HudView().PlayerIcon->GetObject().SetPosition(player + Axis::Up * PlayerMarkerHeight);
}

// Pooled icons

Ref<SpriteRenderer> Map_Manager::CreateIcon(const std::string& id, Vec3 position) {
    const Ref<SpriteRenderer> icon = ObjectPoolManager::Instance()->GetIconUI(PoolKeys::mapIcon, UI().Icon_Content);
    Object& object = icon->GetObject();
    object.SetName(id);
    object.SetPose({position.x, IconHeight, position.z}, FromEuler(90, 0, 0));
    icon->size = {0, id.starts_with("IC") ? QuestGiverSize : IconSize};
    const bool goal = id.starts_with("IQ");
    icon->sortingOrder = goal ? GoalOrder : id.starts_with('I') ? QuestIconOrder : PinOrder;
    icon->pivot = goal ? Tip : Middle;
    // Taps pass through quest icons.
    icon->GetComponent<Collider>()->SetEnabled(!id.starts_with('I'));
    ScaleIcon(object);
    detectedIconList[id] = &object;
    return icon;
}

void Map_Manager::ReturnIcon(const std::string& id) {
    const auto listed = detectedIconList.find(id);
    if (listed == detectedIconList.end())
        return;
    const Ref<Object> icon = listed->second;
    detectedIconList.erase(listed);
    for (Ref<SpriteRenderer>* target : {&currentNavigateIcon, &currentQuestNavigate})
        if (*target == icon->GetComponent<SpriteRenderer>())
            *target = nullptr;
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::mapIcon, icon);
}

void Map_Manager::CreateQuestIcon(const std::string& id, float x, float y, float z, TexturePtr sprite) {
    if (currentQuestNavigate)
        RemoveQuestIconOnMap(std::string(currentQuestNavigate->GetObject().Name()));
    const Ref<SpriteRenderer> icon = CreateIcon(id, {x, y, z});
    icon->sprite = std::move(sprite);
    OnSetUpNavigate(icon);
}

void Map_Manager::RemoveQuestIconOnMap(const std::string& id) {
    if (id.starts_with('I'))
        ReturnIcon(id);
}

// Navigation

void Map_Manager::OnSetUpNavigate(Ref<SpriteRenderer> icon) {
    const bool isQuest = icon->GetObject().Name().starts_with('I');
    (isQuest ? currentQuestNavigate : currentNavigateIcon) = icon;
    (isQuest ? RefQuestIconPosNavigate : RefIconPosNivigate) = icon->Position();
}

void Map_Manager::OnClickNavigateBTN() {
    PlayUISound(UIEnums::UniversalUI::UI_Select);
    if (currentNavigateIcon == currentSelectedIcon)
        currentNavigateIcon = nullptr;
    else
        OnSetUpNavigate(currentSelectedIcon);
    ResetDataCreatedPin();
}

void Map_Manager::OnNavigateQuestBTN() {
    const bool wasTarget = currentQuestNavigate == currentSelectedIcon;
    if (currentQuestNavigate)
        RemoveQuestIconOnMap(std::string(currentQuestNavigate->GetObject().Name()));
    if (!wasTarget)
        OnSetUpNavigate(currentSelectedIcon);
    ResetDataCreatedPin();
}

void Map_Manager::ResetNaavigatedIconPositionOnToggleMap() {
    if (currentNavigateIcon)
        currentNavigateIcon->GetObject().SetPosition(RefIconPosNivigate);
    if (currentQuestNavigate) {
        currentQuestNavigate->GetObject().SetPosition(RefQuestIconPosNavigate);
        PointAtTheGoal(*currentQuestNavigate, false);
    }
}

void Map_Manager::LateUpdate() {
    // The open map shows the targets where they really are.
    if (IsAllowTool)
        return;
    if (currentNavigateIcon)
        currentNavigateIcon->GetObject().SetPosition(ClampIntoMinimap(RefIconPosNivigate));
    if (currentQuestNavigate) {
        const Vec3 drawn = ClampIntoMinimap(RefQuestIconPosNavigate);
        currentQuestNavigate->GetObject().SetPosition(drawn);
        PointAtTheGoal(*currentQuestNavigate, Distance(Flattened(drawn), Flattened(RefQuestIconPosNavigate)) > 0.01f);
    }
}

Vec3 Map_Manager::ClampIntoMinimap(Vec3 position) const {
    const Vec3 centre = Flattened(MiniMapCam()->Position());
    return MoveTowards(centre, Flattened(position), range_Icon) + Axis::Up * MarkerHeight;
}

void Map_Manager::UpdateNavigatedIconPosInSquareMiniMap() {
    if (!currentNavigateIcon)
        return;
    const Vec3 centre = MiniMapCam()->Position();
    const Vec3 inside = glm::clamp(RefIconPosNivigate, centre - range_Icon, centre + range_Icon);
    currentNavigateIcon->GetObject().SetPosition({inside.x, SquareMarkerHeight, inside.z});
}
