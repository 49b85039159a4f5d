/*
 * Runs the open world map: its camera, input, zoom, right-hand panel and area names. While
 * IsAllowTool is set, the TakeInput loop runs each frame, and Click either drags the camera or
 * passes what was pressed to Tap. Tap sets currentId, mapState and currentSelectedIcon, from which
 * SetPanel fills the panel. Zooming goes through the slider, whose handler sets the camera's size,
 * then its limits, then the icons' scale. IsBTNClick is shared by all of these and withholds a
 * press from the map until the next one. Initialized binds the controls, so it has to run before
 * the map is used.
 */
#include "game/quests/client/map/Map_Manager.h"

#include <optional>

#include "engine/base/Preferences.h"
#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/client/UI_PopUpPanel_PopUp.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/map/BonefireManager.h"
#include "game/quests/client/map/MinimapBehavior.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/social/client/UI_Chat_PopUp.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(Map_Manager);

using enum UIEnums::UniversalUI;

namespace {

// The zoom is the map camera's size.
constexpr float ClosestSize = 150;
constexpr float OpeningSize = 225;
constexpr float FarthestSize = 300;
constexpr float ZoomStep = 5;
constexpr float WheelStep = 10;

// Where the camera may be at the farthest zoom, and at the closest.
const Vec3 minCameraPositionMaxOrth{451, 1097, 290};
const Vec3 maxCameraPositionMaxOrth{503, 1097, 810};
// The limits are wider here than at the farthest zoom, x 125 to 833 against 451 to 503, because a
// close view shows less ground and its centre may travel further.
const Vec3 minCameraPositionMinOrth{125, 1097, 135};
const Vec3 maxCameraPositionMinOrth{833, 1097, 955};

constexpr float QuestGiverScale = 10;
constexpr float BannerSeconds = 3;
constexpr float BannerFadeSeconds = 1;

// Interpolates linearly between the two limits. At size 225, halfway between 300 and 150, the
// lowest x is 451 - 163 = 288 and the highest 503 + 165 = 668.
Vec3 CalcurateCameraPosWithCameraSizeChange(Vec3 atFarthest, Vec3 atClosest, float size) {
    return atFarthest + (atClosest - atFarthest) / (ClosestSize - FarthestSize) * (size - FarthestSize);
}

bool IsInDangerArea() {
    return LocalPlayer()->PlayerCombat()->IsInDangerArea();
}

}  // namespace

Ref<Camera> Map_Manager::MapCam() {
    return HudView().MapCam;
}

Ref<Camera> Map_Manager::MiniMapCam() {
    return HudView().MiniMapCam;
}

UI_Map_PopUp& Map_Manager::UI() {
    return *UI_Manager::Instance()->Map_PopUp;
}

void Map_Manager::Initialized() {
    for (int sheet = 1; sheet <= TotalMap; ++sheet)
        Map_All_Icon_Obj_Dictionary.try_emplace(sheet);
    if (BonefireManager::Instance())
        BonefireManager::Instance()->GenerateIconObjData();
    IsMapGen = true;

    BindControls();
    ShowPinCount();
    MapCam()->SetActive(false);
    if (MinimapBehavior::Instance())
        MinimapBehavior::Instance()->SetIsUpdate(true);
    GenMapOpenned();
}

void Map_Manager::BindControls() {
    UI_Map_PopUp& view = UI();
    view.Confirm_Delete_Pin_BTN->Clicked.Add(this, &Map_Manager::OnClickDeleteIcon);
    view.Navigate_BTN->Clicked.Add(this, &Map_Manager::OnClickNavigateBTN);
    view.Close_Map_BTN->Clicked.Add(this, &Map_Manager::ClickCloseMap);
    view.CancelCreateIcon->Clicked.Add(this, &Map_Manager::OnClickBlackDrop);
    view.Confirm_IN_RightPanel_BTN->Clicked.Add(this, &Map_Manager::AdjustConfirmBTNInRightPanel);
    // A smaller camera size is a closer view, so zooming in takes the negative step.
    view.Zoom_In_BTN->Clicked.Add(this, [this] { ZoomByButton(-ZoomStep); });
    view.Zoom_Out_BTN->Clicked.Add(this, [this] { ZoomByButton(ZoomStep); });
    view.slider_Bar->Changed.Add(this, &Map_Manager::OnZoomCameraMapWithSlide);
    view.Confirm_On_Pop_Up->Clicked.Add(this, &Map_Manager::OnTeleport);
    view.Cancel_On_Pop_Up->Clicked.Add(this, &Map_Manager::ClickCancelPopUp);
    view.Custom_Header_Text->limit = PinnedData::MaxNameLength;
    HudView().minimapButton->Clicked.Add(this, &Map_Manager::OpenMap);
    for (const Ref<PinKindButton>& button : pinButtons)
        button->GetComponent<Button>()->Clicked.Add(this, [this, button] { OnClickPinButtonInRight(button->Kind()); });
}

// Opening and closing

void Map_Manager::OpenMap() {
    UI().warning_teleport->SetActive(IsInDangerArea());
    // Set before the zoom below, since ScaleIcon and KeepNamesWhole choose between map and minimap
    // by it, and TakeInput's loop ends at once without it.
    IsAllowTool = true;
    MapPositionUpdate();
    // Switched on before the zoom is applied: CalcurateScale gives a fixed 70 while this camera is
    // off.
    MapCam()->SetActive(true);
    MiniMapCam()->SetActive(false);
    HudView().HUD->SetActive(false);
    QuestManager::Instance()->DisplayQuestNavigation(false);

    UI().slider_Bar->SetValueSilently(OpeningSize);
    // Called directly, so that the opening size reaches the camera whether or not the slider's
    // value changed. It also brings the camera, just placed over the player, within the limits for
    // that size.
    OnZoomCameraMapWithSlide(OpeningSize);
    ResetNaavigatedIconPositionOnToggleMap();

    UI_Manager::Instance()->chat_PopUp->chatPanel->SetActive(false);
    UI().MapCanvas->SetActive(true);
    PlayUISound(UIEnums::HUD::UI_Open_Map);
    // An input loop left from an earlier opening is ended, so that two never move the camera in
    // the same frame.
    inputRoutine.Stop();
    inputRoutine = TakeInput();
}

void Map_Manager::CloseMap() {
    // Cleared before the rest, so that the rescaling below gives the icons their minimap size. The
    // old value tells a real closing from a call made while the map was already shut.
    const bool wasOpen = std::exchange(IsAllowTool, false);
    ResetDataCreatedPin();
    inputRoutine.Stop();
    MapCam()->SetActive(false);
    MiniMapCam()->SetActive(true);

    // Death and scripted teleports close the map too, and must not put the display over another window.
    if (wasOpen && !UI_Manager::Instance()->Dialogue_PopUp->dialogue_UI->IsActiveSelf()) {
        HudView().HUD->SetActive(true);
        QuestManager::Instance()->DisplayQuestNavigation(true);
    }

    UI().slider_Bar->SetValue(ClosestSize);
    UI().MapCanvas->SetActive(false);
    UI().popUp->SetActive(false);
    // With IsAllowTool cleared this turns every name's canvas back on. The input loop that judged
    // them has stopped, so a name hidden at an edge would otherwise stay hidden.
    KeepNamesWhole();
    MiniMapPositionUpdate();
    UpdateIconScaleOnMap();
    ScaleIcon(HudView().PlayerIcon->GetObject());
}

void Map_Manager::ClickCloseMap() {
    PlayUISound(UI_Select);
    CloseMap();
}

void Map_Manager::MapPositionUpdate() {
    MapCam()->GetObject().SetPosition(LocalPlayer()->Position() + Axis::Up * CameraHeight);
}

// Dragging and tapping

Routine Map_Manager::TakeInput() {
    // The press that opened the map is not taken as a tap on it.
    const double takesInputFrom = Time().now + 0.3;
    for (; IsAllowTool; co_await NextFrame()) {
        if (Time().now >= takesInputFrom) {
            // A press that begins on a control is marked as not the map's, so that sliding off the
            // control with the pointer still held does not start dragging the map.
            if (!Service<Interface>().IsPointerOverInterface())
                Click();
            else if (Service<Input>().WasPressed(Control::PointerPress))
                IsBTNClick = true;
        }
        // After the drag, so that the notice and the names are judged where the map is drawn this frame.
        KeepWarningOffThePlaces();
        // Comes after the notice has moved, because the notice is among the controls that hide a
        // name.
        KeepNamesWhole();
    }
}

std::vector<std::pair<Vec2, Vec2>> Map_Manager::ControlsShown(bool withTheWarning) const {
    UI_Map_PopUp& view = UI();
    std::vector<std::pair<Vec2, Vec2>> controls;
    const Ref<Object> heading = view.MapCanvas->FindDescendant("Heading");
    // The notice is left out when it is the one being placed, or it would have to keep clear of
    // itself. The null put in its stead is skipped below, as is a control that is not showing.
    for (const Ref<Object>& control : {view.RightPanel, withTheWarning ? view.warning_teleport : nullptr, heading,
                                       Ref(view.Close_Map_BTN->GetObject()), view.slider_Bar->GetObject().Parent()}) {
        if (!control || !control->IsActive())
            continue;
        const ClearPlace::Box box = ClearPlace::PixelsOf(*control);
        controls.emplace_back(box.min, box.max);
    }
    return controls;
}

void Map_Manager::KeepWarningOffThePlaces() {
    Object& warning = *UI().warning_teleport;
    if (!IsAllowTool || !warning.IsActive()) {
        // Zero is the notice's resting place. Going back to it here makes the next showing start
        // from there rather than from where the last search left it.
        warning.SetLocalPosition(Vec3(0));
        return;
    }
    // Pixels kept between the notice and an icon or a control, so that the two read apart.
    constexpr float Gap = 8;
    std::vector<ClearPlace::Box> taken;
    for (const auto& [low, high] : ControlsShown(false))
        taken.push_back({low, high});
    const Camera& camera = *MapCam();
    for (const auto& [name, icon] : detectedIconList) {
        if (!icon || !icon->IsActive())
            continue;
        for (const Ref<SpriteRenderer>& sprite : icon->GetComponentsInChildren<SpriteRenderer>()) {
            if (!sprite->sprite || !sprite->IsEnabled())
                continue;
            // Half the picture in the sprite's own units. The world matrix adds the icon's scale,
            // so the two projected corners follow the zoom.
            const Vec2 half = PictureSize(*sprite) / 2.0f;
            const Mat4 placed = sprite->GetObject().WorldMatrix();
            const Vec2 a(camera.WorldToScreen(placed * Vec4(-half, 0, 1))),
                b(camera.WorldToScreen(placed * Vec4(half, 0, 1)));
            // With half an icon's room about it, so that the notice keeps off a town's ring of shops as a whole
            // rather than fit in among them.
            const Vec2 room = glm::abs(b - a) / 2.0f;
            // The corners may come out in either order, hence min and max. An icon from pixel 100
            // to 140 has 20 pixels of room on each side and so takes up 80 to 160.
            taken.push_back({glm::min(a, b) - room, glm::max(a, b) + room});
        }
    }
    // The notice is tested where it now stands and moved only if it meets something there, so it
    // does not jump back and forth while the map is dragged.
    if (ClearPlace::Meets(ClearPlace::PixelsOf(warning), taken, Gap))
        ClearPlace::MoveNearest(warning, taken, Gap);
}

void Map_Manager::KeepNamesWhole() {
    UI_Map_PopUp& view = UI();
    // The map's own controls, and the panel and the notice while they show: a name half under one would read cut off
    // by it.
    const std::vector<std::pair<Vec2, Vec2>> controls = IsAllowTool ? ControlsShown(true) : decltype(controls){};
    const Camera& camera = *MapCam();
    const Object& eye = camera.GetObject();
    const Vec2 picture = camera.PixelSize();
    for (const Ref<Object>& area : view.Name_Content->Children()) {
        const Ref<Object> text = area->Find("Text");
        const Ref<Canvas> canvas = text ? text->GetComponent<Canvas>() : nullptr;
        if (!canvas)
            continue;
        // Turns the text's size from canvas units into metres: at 10 units a metre, a text 200
        // units wide reaches 10 metres either side of its middle.
        const Vec2 half = WidgetOf(*text).Size() / canvas->unitsPerMetre / 2.0f;
        const Vec3 corner = eye.Right() * half.x + eye.Up() * half.y;
        const Vec2 a(camera.WorldToScreen(text->Position() - corner)),
            b(camera.WorldToScreen(text->Position() + corner));
        const Vec2 low = glm::min(a, b), high = glm::max(a, b);
        const bool cutByAnEdge = glm::any(glm::lessThan(low, Vec2(0))) || glm::any(glm::greaterThan(high, picture));
        // Two boxes overlap only if they do so on both axes. The comparisons are strict, so a name
        // ending at pixel 300 stays beside a control that begins there.
        const bool underAControl = std::ranges::any_of(controls, [&](const auto& control) {
            return low.x < control.second.x && high.x > control.first.x && low.y < control.second.y &&
                   high.y > control.first.y;
        });
        // The canvas is switched rather than the area's object, whose active state already records
        // whether the player has found that area.
        canvas->SetEnabled(!(IsAllowTool && (cutByAnEdge || underAControl)));
    }
}

void Map_Manager::Click() {
    const Input& input = Service<Input>();
    Camera& camera = *MapCam();
    const Vec3 underPointer = camera.ScreenToWorld({input.PointerPosition(), 0});

    if (input.WasPressed(Control::PointerPress)) {
        IsBTNClick = false;
        // What was pressed is looked up now and kept until release, so a tap goes to the thing
        // under the press and not to whatever is under the pointer later.
        hit = UnderThePointer();
        DragOrigin = currentClikedPos = underPointer;
        RefcammPos = camera.Position();
    }
    // Besides presses on controls, this stops a drag after a zoom or a closed panel in mid-press,
    // until a new press clears the flag.
    if (IsBTNClick)
        return;

    if (input.IsHeld(Control::PointerPress)) {
        // Keeps the grabbed point under the pointer. If x 500 was grabbed and the pointer is now
        // over 490, the camera moves by 10 and 500 lies under it again.
        camera.GetObject().SetPosition(camera.Position() + (DragOrigin - underPointer));
        UpdateCamPos();
    }
    // A press counts as a tap only if the camera ends exactly where it was. The equality holds for
    // a still pointer because UpdateCamPos has already cut the position to whole numbers, and
    // cutting it again changes nothing.
    if (input.WasReleased(Control::PointerPress) && hit && camera.Position() == RefcammPos)
        Tap(*hit);
}

Ref<Object> Map_Manager::UnderThePointer() const {
    // The ray starts inside the detection box, and so passes through it.
    const Camera::Ray ray = MapCam()->ScreenToRay(Service<Input>().PointerPosition());
    const auto found = Physics::Raycast(ray.origin, ray.direction, Physics::Unlimited, LayerMask::All());
    return found ? Ref<Object>(&found->collider->GetObject()) : nullptr;
}

void Map_Manager::Tap(Object& target) {
    const bool onGround = target.Name() == "FullMap";
    // PlayerIcon has to be refused by name: it begins with P, and would otherwise be taken for a
    // pin below.
    if (!onGround && (target.Layer() != IconLayer || target.Name() == "PlayerIcon" || target.Name().starts_with("IQ")))
        return;
    if (IsInDangerArea()) {
        UI().warning_teleport->SetActive(true);
        return;
    }

    // An icon's object name is its id, and serves as the key in the pin records and the landmark
    // data. Bare ground gets a fresh pin id instead.
    currentId = onGround ? NewPinId() : target.Name();
    mapState = currentId.starts_with('P') ? MapState::PinState : MapState::detailState;
    currentSelectedIcon = onGround ? nullptr : target.GetComponent<SpriteRenderer>();
    SetPanel();
}

// Zoom

void Map_Manager::OnZoomCameraMapWithSlide(float size) {
    MapCam()->orthographicSize = size;
    UpdateCamOnValueChange();
}

void Map_Manager::ZoomByButton(float step) {
    // At the limit in the step's direction nothing happens, not even the sound. Elsewhere a step
    // from 225 goes to 220 or 230.
    if (MapCam()->orthographicSize == (step < 0 ? ClosestSize : FarthestSize))
        return;
    UI().slider_Bar->SetValue(MapCam()->orthographicSize + step);
    PlayUISound(UI_Select);
}

void Map_Manager::OnZoomCameraMap() {
    const float notches = Service<Input>().Value(Control::MouseScroll).x;
    // A positive scroll zooms in: one notch at size 225 asks for 215. Setting the slider rather
    // than the camera keeps the two in step.
    UI().slider_Bar->SetValue(MapCam()->orthographicSize - notches * WheelStep);
}

void Map_Manager::UpdateCamOnValueChange() {
    // After a zoom the pointer lies over another point of the world, so DragOrigin no longer fits,
    // and going on with the same press would make the map jump.
    IsBTNClick = true;
    UpdateCamPos();
    UpdateIconScaleOnMap();
    KeepNamesWhole();
}

void Map_Manager::UpdateCamPos() {
    const float size = MapCam()->orthographicSize;
    const Vec3 low = CalcurateCameraPosWithCameraSizeChange(minCameraPositionMaxOrth, minCameraPositionMinOrth, size);
    const Vec3 high = CalcurateCameraPosWithCameraSizeChange(maxCameraPositionMaxOrth, maxCameraPositionMinOrth, size);
    const Vec3 at = MapCam()->Position();
    // Only x and z are limited. The height set by MapPositionUpdate is kept, apart from its
    // fraction, and the y of the limits plays no part.
    MapCam()->GetObject().SetPosition(
        glm::trunc(Vec3{std::clamp(at.x, low.x, high.x), at.y, std::clamp(at.z, low.z, high.z)}));
}

// The size of icons

Vec3 Map_Manager::CalcurateScale() const {
    if (!MapCam()->IsActiveSelf())
        return Vec3(70);
    // Icons grow as the view widens, from 50 at size 150 through 65 at 225 to 80 at 300. This
    // offsets part of the shrinking on screen.
    return Vec3(Lerp(50.0f, 80.0f, InverseLerp(ClosestSize, FarthestSize, MapCam()->orthographicSize)));
}

void Map_Manager::ScaleIcon(Object& icon) const {
    if (icon.Name().starts_with("IC"))
        icon.SetLocalScale(Vec3(QuestGiverScale));
    else
        icon.SetLocalScale(IsAllowTool ? CalcurateScale() : Vec3(MinimapIconScale));
}

void Map_Manager::UpdateIconScaleOnMap() {
    for (const auto& [name, icon] : detectedIconList)
        if (icon)
            ScaleIcon(*icon);
    // Last, because the quest's icon is placed around the others at their new size.
    StandTheQuestsIconOnTheMap();
}

void Map_Manager::StandTheQuestsIconOnTheMap() const {
    // On the minimap it is stood each frame.
    if (IsAllowTool && currentQuestNavigate)
        PointAtTheGoal(*currentQuestNavigate, false);
}

void Map_Manager::IconEnteredView(Object& icon) {
    // The first object listed under a name stays, and only a newly listed one is scaled, so
    // meeting the same icon again changes nothing.
    if (detectedIconList.try_emplace(icon.Name(), &icon).second)
        ScaleIcon(icon);
}

void Map_Manager::IconLeftView(Object& icon) {
    // Pins and quest icons stay listed, since they are looked up there.
    if (icon.Parent() != UI().Icon_Content && detectedIconList.erase(icon.Name()))
        icon.SetLocalScale(Vec3(MinimapIconScale));
}

// The right-hand panel

void Map_Manager::SetPanel() {
    // Puts back the defaults that the last state may have changed, such as the Confirm button that
    // SetPinState hides for a recorded pin. Each state then switches on only what it needs, and
    // must set currentRightPanel, which is used without a check after the switch.
    ResetRightPanel();
    switch (mapState) {
    case MapState::detailState:
        SetDetailState();
        break;
    case MapState::SettingState:
        SetSettingState();
        break;
    case MapState::PinState:
        SetPinState();
        break;
    }
    currentRightPanel->SetActive(true);
    AdjustConfirmBTNTextInRightPanel();
    UI().Block_Edit_Text->SetActive(mapState != MapState::PinState);
    PlayUISound(UI_Select);
}

void Map_Manager::ResetRightPanel() {
    UI_Map_PopUp& view = UI();
    if (currentRightPanel)
        currentRightPanel->SetActive(false);
    view.Pinned_Amount_Txt->SetActive(false);
    view.Delete_BTN_Content->SetActive(false);
    view.Icon_Header_Editname->SetActive(false);
    view.Icon_Header_Location->SetActive(false);
    view.Confirm_IN_RightPanel_BTN->SetActive(true);
    view.Confirm_IN_RightPanel_BTN->interactable = true;
    view.CancelCreateIcon->SetActive(true);
    view.RightPanel->SetActive(true);
}

void Map_Manager::SetDetailState() {
    currentRightPanel = UI().Detail_Content;
    UI().Icon_Header_Location->SetActive(true);
    currentIcondata = TavrinsDataBase::Instance()->GetLandMarkDatabyID(currentId);
    // An id without landmark data shows no panel. currentRightPanel is set by then, so SetPanel
    // can still finish.
    if (!currentIcondata) {
        UI().RightPanel->SetActive(false);
        return;
    }
    UI().Custom_Header_Text->SetText(currentIcondata->LandMarkName);
    UI().Header_IN_Detail_Text->text = currentIcondata->LandMarkName;
    UI().Nevigate_Text->text = currentIcondata->LandMarkDescription;
}

void Map_Manager::SetSettingState() {
    currentRightPanel = UI().Setting_Content;
    UI().Custom_Header_Text->SetText("Setting");
}

void Map_Manager::AdjustConfirmBTNTextInRightPanel() {
    std::string& caption = UI().Confirm_IN_RightPanel_Text->text;
    // The state is tested first, because currentIcondata keeps the last landmark while a pin's
    // panel is open. The branches must match those in AdjustConfirmBTNInRightPanel, or the caption
    // would promise something the button does not do.
    if (mapState != MapState::detailState)
        caption = "Confirm";
    else if (currentIcondata)
        caption = "Teleport";
    else
        caption = currentQuestNavigate ? "Cancel Navigate" : "Navigate";
}

void Map_Manager::AdjustConfirmBTNInRightPanel() {
    PlayUISound(UI_Confirm);
    if (mapState == MapState::PinState)
        OnClickConfirmCreatedPin();
    else if (mapState == MapState::detailState && currentIcondata)
        ActivePopUp();
    else if (mapState == MapState::detailState)
        OnNavigateQuestBTN();
    // Only the panel is hidden. The selection and the backdrop stay until ResetDataCreatedPin, so
    // a pin just confirmed keeps its icon while its echo is awaited.
    UI().RightPanel->SetActive(false);
}

void Map_Manager::OnClickBlackDrop() {
    PlayUISound(UI_Select);
    UI().popUp->SetActive(false);
    // Has to come before the tap below: it sends or discards what belongs to the old selection and
    // clears currentId, which Tap then sets anew.
    ResetDataCreatedPin();
    // The backdrop lies over the whole map, and a click beside the panel on a place, such as a bonfire, is meant for
    // that place: it is chosen as a tap on it would choose it. A click on the bare map only closes what was open, and
    // names no pin of its own.
    if (const Ref<Object> under = UnderThePointer(); under && under->Name() != "FullMap")
        Tap(*under);
}

// Area names

void Map_Manager::GenMapOpenned() {
    // The label's object name is the preference key, and 1 is the value that SaveData writes, so
    // renaming a label would hide an area already found.
    for (const Ref<Object>& name : UI().Name_Content->Children())
        name->SetActive(Service<Preferences>().GetInt(name->Name()) == 1);
}

void Map_Manager::GenAreaName(const std::string& name) {
    const Ref<Object> label = UI().Name_Content->Find(name);
    if (!label)
        return;
    label->SetActive(true);
    SaveData(name);

    const UI_PopUpPanel_PopUp& popUps = *UI_Manager::Instance()->PopUp_PopUp;
    popUps.Attention_Text->text = name;
    // A banner already up takes the new name but keeps its timer, which runs for 3 + 1 seconds. An
    // area entered 2 seconds in is shown for 1 second before the fade begins.
    if (bannerTimer.IsRunning())
        return;
    popUps.Attention_Content->SetActive(true);
    FadeTo(popUps.Attention_Content, 1, BannerFadeSeconds);
    bannerTimer = HideAreaBanner();
}

Routine Map_Manager::HideAreaBanner() {
    const Ref<CanvasGroup> banner = UI_Manager::Instance()->PopUp_PopUp->Attention_Content;
    co_await Delay(BannerSeconds);
    FadeTo(banner, 0, BannerFadeSeconds);
    // Leaves the fade its full second before the object is switched off. Until then the timer
    // counts as running, so GenAreaName starts no second one.
    co_await Delay(BannerFadeSeconds);
    banner->SetActive(false);
}

void Map_Manager::SaveData(const std::string& name) {
    Service<Preferences>().SetInt(name, 1);
    Service<Preferences>().Save();
}
