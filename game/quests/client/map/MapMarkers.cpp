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

/// Where a picture lies on the map, from its south-west corner to its north-east one, in the world's x and z.
struct Ground {
    Vec2 min, max;

    bool Meets(const Ground& other) const {
        return glm::all(glm::lessThan(min, other.max)) && glm::all(glm::lessThan(other.min, max));
    }
};

Ground OnTheGround(const SpriteRenderer& sprite, Vec2 pivot) {
    const Vec2 size = Map_Manager::PictureSize(sprite);
    const Mat4 placed = sprite.GetObject().WorldMatrix();
    const Vec3 a = placed * Vec4(-pivot * size, 0, 1), b = placed * Vec4((Vec2(1) - pivot) * size, 0, 1);
    return {glm::min(Vec2(a.x, a.z), Vec2(b.x, b.z)), glm::max(Vec2(a.x, a.z), Vec2(b.x, b.z))};
}

}  // namespace

Vec2 Map_Manager::PictureSize(const SpriteRenderer& sprite) {
    if (!sprite.sprite)
        return Vec2(0);
    const float aspect = static_cast<float>(sprite.sprite->Width()) / static_cast<float>(sprite.sprite->Height());
    return {sprite.size.x > 0 ? sprite.size.x : sprite.size.y * aspect,
            sprite.size.y > 0 ? sprite.size.y : sprite.size.x / aspect};
}

void Map_Manager::PointAtTheGoal(SpriteRenderer& icon, bool onTheRim) const {
    const std::string_view name = icon.GetObject().Name();
    if (name.starts_with("IQ"))
        icon.pivot = onTheRim ? Middle : Tip;
    else if (name.starts_with("IC"))
        icon.pivot = onTheRim ? Middle : BesideThePlaces(icon);
}

Vec2 Map_Manager::BesideThePlaces(const SpriteRenderer& icon) const {
    // Kept between the quest's icon and a place's, in the world's units, so that the two read apart.
    constexpr float Gap = 2;
    if (!icon.sprite)
        return Middle;
    const Ground middle = OnTheGround(icon, Middle);
    // Only places within a few of its sizes can be met, however it steps beside them.
    const Vec2 at = (middle.min + middle.max) / 2.0f;
    const float reach = 6 * std::max(middle.max.x - middle.min.x, middle.max.y - middle.min.y);
    std::vector<Ground> places;
    for (const auto& [sheet, icons] : Map_All_Icon_Obj_Dictionary)
        for (const auto& [id, place] : icons) {
            if (!place || !place->IsActive() ||
                glm::distance(Vec2(place->Position().x, place->Position().z), at) > reach)
                continue;
            const Ref<SpriteRenderer> sprite = place->GetComponentInChildren<SpriteRenderer>();
            if (sprite && sprite->sprite && sprite->IsEnabled())
                places.push_back(OnTheGround(*sprite, sprite->pivot));
        }
    const auto clearAt = [&](Vec2 shift) {
        const Ground moved{middle.min + shift, middle.max + shift};
        return std::ranges::none_of(places, [&](const Ground& place) { return place.Meets(moved); });
    };
    if (clearAt(Vec2(0)))
        return Middle;
    // Just clear of each side of a place that it meets, and of those that it meets there in turn; the nearest clear
    // of all of them is taken.
    std::vector<Vec2> tried{Vec2(0)};
    std::optional<Vec2> best;
    for (int round = 0; round < 3 && !best; ++round) {
        std::vector<Vec2> next;
        for (const Vec2& shift : tried)
            for (const Ground& place : places) {
                const Ground moved{middle.min + shift, middle.max + shift};
                if (!place.Meets(moved))
                    continue;
                for (const Vec2& side :
                     {Vec2(place.min.x - Gap - moved.max.x, 0), Vec2(place.max.x + Gap - moved.min.x, 0),
                      Vec2(0, place.min.y - Gap - moved.max.y), Vec2(0, place.max.y + Gap - moved.min.y)})
                    next.push_back(shift + side);
            }
        for (const Vec2& shift : next)
            if (clearAt(shift) && (!best || glm::length(shift) < glm::length(*best)))
                best = shift;
        tried = std::move(next);
    }
    if (!best)
        return Middle;
    // The picture moves by the shift as its pivot moves the other way, in shares of its size along its own axes.
    const Mat4 placed = icon.GetObject().WorldMatrix();
    const Vec3 across = placed * Vec4(1, 0, 0, 0), up = placed * Vec4(0, 1, 0, 0);
    const Vec2 alongAcross(across.x, across.z), alongUp(up.x, up.z);
    const Vec2 local(glm::dot(*best, alongAcross) / glm::dot(alongAcross, alongAcross),
                     glm::dot(*best, alongUp) / glm::dot(alongUp, alongUp));
    return Middle - local / PictureSize(icon);
}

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
