#pragma once

#include "engine/netcode/Connection.h"
#include "game/account/server/LatestWrites.h"
#include "game/backend/QuestRecords.h"
#include "game/quests/Quest.h"
#include "game/quests/Tutorial.h"

class CharacterQuest;
class PlayerComponents;

/// The quest rules: loading, giving, counting, advancing and paying. The quests themselves are in each player's
/// `CharacterQuest`. A connection without a player, or a quest that is not held, changes nothing.
class ServerQuest : public Component {
public:
    std::string tutorialQuestID = Tutorial::QuestId;

    /// Fills the book from the backend. It fails if the book cannot be read: an empty one would pay
    /// finished quests again.
    Task<void> ServerLoadQuest(Connection conn);

    /// Gives a quest that the player asked for, if it is on offer to them.
    void AcceptQuest(const Connection& conn, const std::string& questID);
    void LoadQuestQuest(const Connection& conn, const std::string& questID, bool sendToClient);
    void LoadQuestBoardServer(const Connection& conn, const std::string& questBoardID);
    void PinAndTrackQuestServer(const Connection& conn, const std::string& questID, bool pin, bool track);
    void TriggerZoneServer(const Connection& conn, bool is_enter, std::string_view name);

    void IncreaedCollectionProgressServer(const Connection& conn, const std::string& collectionID, int quantity);
    /// Without a quest id, the first held quest that names the place or object is meant.
    void InvestigationProgressServer(const Connection& conn, const std::string& questID,
                                     const std::string& investigationID);
    void FetchCompleteServer(const Connection& conn, const std::string& questID);
    /// Tells the client how a talk objective is to be shown, if the player may have it.
    void ChoiceInvestigationServer(const Connection& conn, const std::string& questID, int listNumber);

    /// Writes to the backend that the quest is held, and whether it is pinned and tracked.
    void StoreQuest(const PlayerComponents& player, const Quest& quest);
    /// Sends the writes that are still waiting for this player, and completes when all are answered.
    /// The save on leaving awaits it.
    Task<void> FlushProgress(Connection conn, std::string character_id);

    static QuestPtr GenerateEmptyQuest(QuestScriptablePtr definition);
    static bool CollectionConvertCheck(std::string_view objectiveID, std::string_view reportedID);

private:
    struct PendingWrite {
        Connection conn;
        std::string token;
        JSONUpdateObjectiveProgress progress;
        double due = 0;
    };
    struct SentWrite {
        Connection conn;
        Routine request;
    };

    static void AddCompletedQuest(CharacterQuest& book, const List<Text>& masterIDs);
    static void AddCurrentHoldQuest(CharacterQuest& book, const List<JSONLoadPlayerQuest::JSONCurrentQuest>& entries);
    static QuestPtr TryConvertJSONQuestToGameQuest(const JSONLoadPlayerQuest::JSONCurrentQuest& entry);
    static void RegisterQuestObjective(Quest& quest, const JSONLoadPlayerQuest::JSONCurrentQuest& entry);
    static void CopyObjectiveProgress(SubQuest& step, const JSONLoadPlayerQuest::JSONObjectiveList& stored);

    void GiveOwedQuests(const Connection& conn, const CharacterQuest& book);

    void RaiseInvestigation(PlayerComponents& player, const QuestPtr& quest, Objective& objective);
    void IncreaedProgressServer(PlayerComponents& player, const QuestPtr& quest);
    void IncreasedCurrent(PlayerComponents& player, const QuestPtr& quest);
    void SetQuestComplete(PlayerComponents& player, const QuestPtr& quest);

    void APISendIncreasedProgress(const PlayerComponents& player, const Quest& quest, const Objective& objective);
    void SendPending(const std::function<bool(const PendingWrite&)>& isDue);
    Routine StoreCount(std::string token, JSONUpdateObjectiveProgress progress);
    void Update() override;

    std::vector<PendingWrite> pending;
    std::vector<SentWrite> sent;
    LatestWrites flagWrites;
};
