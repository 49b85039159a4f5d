#pragma once

#include "game/items/ItemIdentifier.h"
#include "game/player/PlayerElements.h"
#include "game/quests/Quest.h"

class CollectionName;

/// One character's quest book. On the server it holds the quests for `ServerQuest`'s rules. On the owning
/// client it holds a copy, which only the server's messages change, and drives the interface from them.
class CharacterQuest : public PlayerElements {
public:
    static constexpr int MaxPinned = 3;

    std::shared_ptr<CollectionName> collectionName;
    OrderedMap<std::string, QuestPtr> QuestDictionary;
    CollectionZone collectionZone = CollectionZone::None;
    /// In the order of completion.
    List<Text> completedQuest = List<Text>::Empty();
    /// Completed since the character entered the world; only the server knows these.
    List<Text> dailyQuestComplete = List<Text>::Empty();

    // Both sides

    /// The held quest, or null.
    QuestPtr GetQuestPlayer(const std::string& questID) const { return QuestDictionary.Get(questID); }
    bool GetQuestComplete(const std::string& questID) const;
    bool IsQuestHolderAndComplete(const std::string& questID) const;
    bool IsAnyTrackQuest() const;
    bool IsFullPinQuest() const;
    /// Whether every quest that must come before this one is completed.
    bool HasPrerequisites(const QuestScriptable& quest) const;
    /// A quest that is held already stays as it is.
    void AddQuestToDictionary(const std::string& questID, QuestPtr quest);

    /// The text before the first colon, and after the last; the whole id if it has none.
    static std::string GetFrontID(std::string_view id);
    static std::string GetBackID(std::string_view id);
    /// Whether an objective counts the reported id. "BITW" counts any plain weapon, "BITE" any plain armour.
    static bool CollectionConvertCheck(std::string_view objectiveID, std::string_view reportedID);

    // Server

    void InitServer();
    /// Adds the quest and tells the backend.
    void RegisterQuest(const std::string& questID, QuestPtr quest);
    void SendAPICreateQuest(const Quest& quest);
    /// Adds a quest that the backend never hears of.
    void LoadQuest(QuestScriptablePtr definition);
    /// Counts one kill, gathered item or purchase for every quest that asks for it.
    void QlockCollectionProgress(const std::string& collectionID);
    void ReturnQuestServer(const std::string& questID);

    /// Where the owner's leash would bring the player back to: where the server had the player stand as the step
    /// began. Good only while that quest is at that step.
    struct LeashReturn {
        Text questID;
        int step = 0;
        Vec3 place{0};
    };
    std::optional<LeashReturn> leashReturn;

    // Owner

    void InitLocal();
    void LoadQuestTarget(QuestPtr quest);
    void LoadQuestBoardTarget(QuestPtr quest);
    void IncreasedCurrentTarget(const std::string& questID, const List<int>& collection, bool nextObjective);
    /// Shows the bag's quantities as the progress of deliveries.
    void FetchQuestProgressTarget(const List<ItemPtr>& items);
    void SetQuestCompleteTarget(const std::string& questID, const std::string& holderID);
    void ReturnQuestTarget(const std::string& questID);

    /// `HasPrerequisites` by the client's own definition; false for a quest that it lacks.
    bool GetQuestPreviosCheck(const std::string& questID) const;
    /// The quantity of the first stack of that item in the local bag.
    static int CountInBag(const std::string& itemID);
    /// Whether the current step is a delivery whose items are all in the bag.
    bool IsFetchQuest(const Quest& quest) const;
    /// Whether the current step of some held quest names that object.
    bool InteractHintCheck(const std::string& hintID) const;

    /// Whether the quest's current step keeps the player from straying: a tutorial step that leads somewhere.
    static bool IsLeashed(const Quest& quest);
    /// Keeps the player from straying while the current step leads somewhere.
    void SetupForcePlayerDistance(const Quest& quest);
    void PlayerTeleportCutscene(float x, float y, float z);
    /// The local player walked into that interact area.
    void AreaEntered(const std::string& areaID);
    Routine StartCountDownQuest(QuestPtr quest);

private:
    void BeginNextStep(const QuestPtr& quest);
    void AdvanceTutorial(const Quest& quest);
    void TeleportToTown();
    Routine ForcePlayerDistanceOfQuest(Ref<Object> target);

    Routine leash;
};
