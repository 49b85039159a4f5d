#pragma once

#include <map>

#include "engine/render/Texture.h"
#include "game/core/Singleton.h"
#include "game/quests/PinnedData.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

class Map_Scriptable;
class PinKindButton;
class UI_Map_PopUp;

/// What the right-hand panel shows.
enum class MapState { detailState, SettingState, PinState };

/// The world map and the minimap. Both are cameras that look down on flat icons lying high above the world, so a
/// place on the map is a place in the world. The view, the pins, the navigation markers and the landmarks each have
/// a source file.
class Map_Manager : public Singleton<Map_Manager> {
public:
    using Icons = std::map<std::string, Ref<Object>>;

    static constexpr int IconLayer = 16;
    static constexpr int AreaLayer = 17;

    int TotalMap = 1;
    /// How far from the minimap's centre a navigation marker is drawn at most, in metres.
    float range_Icon = 60;
    /// The first also stands for any unknown kind.
    std::vector<Ref<PinKindButton>> pinButtons;
    TexturePtr Select_BG, Default_BG;
    FIELDS(TotalMap, range_Icon, pinButtons, Select_BG, Default_BG)

    MapState mapState = MapState::detailState;
    /// Whether the map is open, and takes taps and drags.
    bool IsAllowTool = false;
    /// Whether the landmarks' icons are known.
    bool IsMapGen = false;
    /// The icons that zooming rescales, by name: those in view, and every pin and quest icon.
    Icons detectedIconList;
    OrderedMap<std::string, PinnedData> CurrentCreatedPin;
    /// In the order received.
    std::vector<std::string> LocationUnlocked_List;
    Ref<SpriteRenderer> currentNavigateIcon, currentQuestNavigate;

    static Ref<Camera> MapCam();
    static Ref<Camera> MiniMapCam();

    void Initialized();
    void OpenMap();
    void CloseMap();
    void ClickCloseMap();
    /// Zooms by the mouse wheel.
    void OnZoomCameraMap();
    Vec3 CalcurateScale() const;
    /// The map camera's detection box has met, or left, an icon.
    void IconEnteredView(Object& icon);
    void IconLeftView(Object& icon);

    // Area names

    /// Announces an area, and writes its name on this device's map for good.
    void GenAreaName(const std::string& name);
    static void SaveData(const std::string& name);

    // The minimap and its markers

    void MiniMapPositionUpdate();
    /// The map shows one quest icon, the newest, and the minimap points to it.
    void CreateQuestIcon(const std::string& id, float x, float y, float z, TexturePtr sprite);
    void RemoveQuestIconOnMap(const std::string& id);
    /// For a square minimap.
    void UpdateNavigatedIconPosInSquareMiniMap();

    // Pins: the server's echoes

    void AddPinnedData(const PinnedData& pinnedData);
    void RemovePinned(const std::string& PinnedId);
    void UpdateNameOnHeader(const std::string& Id, const Text& name);
    void ChangeTypeIcon(const std::string& Id, const Text& type);
    /// For developers: draws a sample pin of each kind.
    void OnInitCreatedPin();

    // Landmarks

    const std::vector<std::string>& GetLocationUnlockted() const { return LocationUnlocked_List; }
    bool IsUnlocked(std::string_view id) const;
    /// The size of a map icon's picture, in its own units before its object's scale.
    static Vec2 PictureSize(const SpriteRenderer& sprite);
    /// The landmark icons of a sheet; null if there is no such sheet.
    Icons* GetIconLocationObjInMapList(int NumOfMap);
    void SendUnlockThisLocation(const std::string& id);
    void SendUnlockThisLocation(const List<Text>& ids);
    void LocalUnlockThisLocation(const std::string& loctionId);
    void ActiveUnlocedTower(const std::vector<std::string>& ids);
    void ActiveIconMapOnGen();
    void TestSetActiveAllBonfire();
    /// Closes the map and the loading screen once the player stands on the ground.
    void Teleported();

private:
    /// Above the player.
    static constexpr float CameraHeight = 1290;
    static constexpr float MinimapIconScale = 45;

    void Update() override;
    void LateUpdate() override;
    static UI_Map_PopUp& UI();

    // The view
    void BindControls();
    void MapPositionUpdate();
    Routine TakeInput();
    /// Leaves out the names of places that the right-hand panel, while it shows, would cut (it lies over the map as the
    /// display lies over the world), and those that an edge of the open map would cut: a name is shown whole or not
    /// at all.
    void KeepNamesWhole();
    /// Moves the notice that monsters are near off the icons that it would cover where it rests, as the map is
    /// dragged or zoomed under it, to the nearest place clear of them and of the map's controls, and keeps it there
    /// while that stays clear: a player who reads it is choosing where to go among them.
    void KeepWarningOffThePlaces();
    /// Where the map's own controls show on the screen, and the right-hand panel and the notice while they show.
    std::vector<std::pair<Vec2, Vec2>> ControlsShown(bool withTheWarning) const;
    void Click();
    /// The first thing on the map under the pointer: an icon, the map's ground, or nothing.
    Ref<Object> UnderThePointer() const;
    void Tap(Object& target);
    void OnZoomCameraMapWithSlide(float size);
    void ZoomByButton(float step);
    void UpdateCamOnValueChange();
    void UpdateCamPos();
    void UpdateIconScaleOnMap();
    void ScaleIcon(Object& icon) const;
    /// Stands the tracked quest's icon where it reads with its goal: the goal's pin by its tip on the goal, and a
    /// quest giver's icon on the one who offers it, or beside the icons of places and the pins that it would cover or
    /// that would cover it there, the nearest way, so that both read (the smith's beside the anvil's). On the minimap's
    /// rim, where it only shows the way, either stands there by its middle, so that the round keeps it whole.
    void PointAtTheGoal(SpriteRenderer& icon, bool onTheRim) const;
    /// The pivot that stands a quest giver's icon clear of the icons of places and of the player's pins.
    Vec2 BesideThePlaces(const SpriteRenderer& icon) const;
    /// Stands the tracked quest's icon again on the open map, beside the icons as they are now sized and placed.
    void StandTheQuestsIconOnTheMap() const;

    // The panel
    void SetPanel();
    void ResetRightPanel();
    void SetDetailState();
    void SetSettingState();
    void AdjustConfirmBTNTextInRightPanel();
    void AdjustConfirmBTNInRightPanel();
    void OnClickBlackDrop();

    // Area names
    void GenMapOpenned();
    Routine HideAreaBanner();

    // Markers
    Ref<SpriteRenderer> CreateIcon(const std::string& id, Vec3 position);
    void ReturnIcon(const std::string& id);
    void OnClickNavigateBTN();
    void OnNavigateQuestBTN();
    void OnSetUpNavigate(Ref<SpriteRenderer> icon);
    void ResetNaavigatedIconPositionOnToggleMap();
    Vec3 ClampIntoMinimap(Vec3 position) const;

    // Pins
    std::string NewPinId() const;
    void SetPinState();
    void OnClickPinButtonInRight(const std::string& type);
    Ref<PinKindButton> KindButton(std::string_view type) const;
    PinnedData RigisteredPinnedData() const;
    void OnClickConfirmCreatedPin();
    void OnClickDeleteIcon();
    void ShowPinCount();
    /// Sends the open pin's edits or discards an unconfirmed one, and closes the panel.
    void ResetDataCreatedPin();

    // Landmarks
    void ActiveIcon(const std::string& Id);
    void ActivePopUp();
    void ClickCancelPopUp();
    void OnTeleport();
    Routine CloseOnLanding();

    std::map<int, Icons> Map_All_Icon_Obj_Dictionary;
    Routine inputRoutine, bannerTimer;

    /// The present press is not the map's, and must become neither a drag nor a tap.
    bool IsBTNClick = false;
    /// What the press landed on, the point under it, and where the camera then was.
    Ref<Object> hit;
    Vec3 DragOrigin{0}, RefcammPos{0};
    Vec3 currentClikedPos{0};

    /// The selection; `currentId` is empty without one.
    std::string currentId, currentType;
    Ref<SpriteRenderer> currentSelectedIcon;
    std::shared_ptr<Map_Scriptable> currentIcondata;
    Ref<Object> currentRightPanel;

    /// Where the two navigation targets really are.
    Vec3 RefIconPosNivigate{0}, RefQuestIconPosNavigate{0};
};
