#pragma once

#include <deque>

#include "game/core/Singleton.h"
#include "game/quests/Quest.h"
#include "game/quests/client/UI_Quest_PopUp.h"

class CharacterQuest;
class ItemUIDisplayer;
class PopupTutorialScriptable;
class QuestBox;
class QuestSelect;
struct PopupTutorial;

/// One notice of a quest accepted or completed.
struct QuestPopUPData {
    std::string questID;
    std::string title;
    StoryType storyType = StoryType::mainQuest;
    bool isAccecpt = false;
    QuestRewardData questRewardData;
};

/// The quest side of the interface: the window, the pinned boxes with their waypoint, the notices and the
/// tutorials, each in a source file of its own. It shows the local quest book and never changes progress.
class QuestManager : public Singleton<QuestManager> {
public:
    std::vector<Ref<QuestBox>> questBoxList;
    /// The quest whose details the window shows, and its entry in the list.
    QuestPtr questWindowCureent;
    Ref<QuestSelect> questSelect;
    /// Empty while nothing is tracked.
    std::string trackQuestID;
    /// The tutorial's pointing hand, while it is out.
    Ref<Object> cursorPointGO;

    Ref<CharacterQuest> PlayerQuest() const;
    Ref<UI_Quest_PopUp> UI() const;
    bool IsRequireIntroCutscene() const;
    /// Whether the tutorial's hand points at the attack button, waiting for the first strike.
    bool PointsAtTheAttack() const;

    /// The last step of entering the world: it starts the intro, or lifts the loading screen.
    void Initialized();

    // Look-ups

    /// The objectives of a held quest's current step, as rich text.
    std::string GetQuestDetail(const std::string& questID) const;
    /// How far the current step's goal is, as "12 M".
    std::string GetDistance(const std::string& questID) const;
    static std::string GetDistanceMete(int metres);
    bool GetPlayerLevelRequired(int level) const;
    const QuestUIData* GetQuestUI(StoryType type) const;
    TexturePtr GetQuestIconByQuestID(std::string_view questID) const;
    static std::string GetStoryTypeToString(StoryType type);
    static Text GetStoryName(StoryType type);
    /// The town character of that id, or the nearest place or object; empty if there is none.
    static Ref<Object> FindGoal(const std::string& objectiveID);

    // The window

    void OpenQuestWindow();
    void CloseQuestWindow();
    void QuestWindowTypeButton(StoryType type);
    /// Shows a quest's details; null clears them.
    void GetQuestWindow(QuestPtr quest);
    void PinQuestButton();
    void TrackQuestButton();

    // Pinned boxes and the waypoint

    /// Adds the box of a held quest, if that is pinned.
    void InstantiateQuestBox(const std::string& questID);
    void ReturnQuestBox(const std::string& questID);
    Ref<QuestBox> GetQuestBoxByID(std::string_view questID) const;
    /// Fills the quest's box again, if it has one.
    void RefreshQuestBox(const std::string& questID);
    /// Tracks the first pinned main quest, or else the first pinned quest.
    void AutoTrackQuestBox();
    /// Tracks that quest, or none for the empty id, and tells the server of each quest that this changes.
    void Track(const std::string& questID);
    /// Lays the boxes out for the tracked quest: its box first and large, with the waypoint.
    void SetTrackQuestBox();
    /// Takes the waypoint of that quest off the screen and the map.
    void ReturnNavigation(const std::string& questID);
    void QuestBoxSetActive(bool active);
    void SetScaleQuestBox();
    void NavigationInteractArea(std::string_view areaID, bool show);
    void AddQuestIconOnMap(const std::string& id, Vec3 position, TexturePtr sprite);
    void RemoveQuestIconOnMap(const std::string& id);
    /// Shows or hides the waypoint layer, which stays hidden through dialogues and cutscenes.
    void DisplayQuestNavigation(bool active);

    // Notices and tutorials

    void AddQuestPopUP(const std::string& questID, bool accepted);
    /// Whether a dialogue, a tutorial's pages or a picture story is being read or watched: a notice that comes
    /// meanwhile waits for it to close, rather than show for its moment where the player does not look.
    bool IsSomethingRead() const;
    /// Opens the pop-ups of a quest's step.
    void SetPopupTutorials(const std::string& questID, int stage);
    /// Opens a feature's pop-ups, once on each device.
    void DisplayPopupByID(const std::string& popUpID);
    void DisplayPopupTutorial(bool show);
    /// Points a new player at what the tutorial's step asks for.
    void UpdateUIQuestTutorial(int stage);

private:
    void SubscribeUIButton();
    void HandleCompletedQuest();

    void SelectQuestWindow(StoryType type);
    Ref<QuestSelect> GetQuestSelect(QuestPtr quest);
    void QuestWindowDetail_setTure(QuestPtr quest);
    void QuestWindowDetail_setFalse();
    void QuestDetailActive(bool active);
    void SetPinQuest(bool pin);
    void SetTrackQuest(bool track);
    void InstantiateItemReawrd(const QuestRewardData& reward, Ref<Object> parent);
    void InstantiateExpAndCurrency(int amount, TexturePtr sprite, Ref<Object> parent);
    Ref<ItemUIDisplayer> AddRewardTile(int amount, Ref<Object> parent);
    /// Returns the reward widgets that lie under `parent`.
    void ReturnQuestReward(Ref<Object> parent);
    void ReturnQuestSelect();

    std::vector<std::string> PinnedQuests() const;
    static void ReportFlags(const Quest& quest);
    void QuestBoxDirection();

    Routine DisplayQuestPopUP();
    void ShowNotice(const QuestPopUPData& notice);
    void PlaceNotice(bool accepted);
    static void KeepOffTheOpenMenu(Object& card);
    void HideUnusedRoot();
    void OpenPopupTutorial(const PopupTutorial& popup);
    void SetPopupTutorialDetail();
    void PopupTutorialNext();
    Routine DisplayTutorialChest(int stage);
    Routine DisplayTutorialEquipItem();
    /// Points at the attack button once it is on the screen, where the buttons around it can be kept clear of, until
    /// the first strike.
    Routine DisplayTutorialAttack();
    void PlacePointer(Ref<Object> parent);

    std::vector<Ref<Object>> listQuestReward;
    std::vector<Ref<QuestSelect>> listQuestSelect;
    std::deque<QuestPopUPData> listQuestPopUPDatas;
    bool is_DisplayQuestPopup = false;
    /// Moves the pointer along within a stage of the tutorial.
    Routine guidance;
    std::shared_ptr<PopupTutorialScriptable> popupTutorialScriptable;
    /// An entry of that asset.
    const PopupTutorial* popupTutorialCurrent = nullptr;
    std::size_t popupNumber = 0;
};
