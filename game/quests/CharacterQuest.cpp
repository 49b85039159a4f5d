// The book itself, and its part on the server. What the owner does with the server's messages is in
// CharacterQuestOwner.cpp.

#include "game/quests/CharacterQuest.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CollectionName.h"
#include "game/quests/Tutorial.h"
#include "game/quests/server/ServerQuest.h"

REGISTER_COMPONENT(CharacterQuest);

// Both lists are searched because a daily quest is recorded apart from the others. A quest that is
// held but unfinished gives false.
bool CharacterQuest::GetQuestComplete(const std::string& questID) const {
    return std::ranges::count(completedQuest, Text(questID)) > 0 ||
           std::ranges::count(dailyQuestComplete, Text(questID)) > 0;
}

bool CharacterQuest::IsQuestHolderAndComplete(const std::string& questID) const {
    return QuestDictionary.contains(questID) || GetQuestComplete(questID);
}

bool CharacterQuest::IsAnyTrackQuest() const {
    return std::ranges::any_of(QuestDictionary, [](const auto& held) { return held.second->is_track; });
}

// Counts the quests' own flags. The test is "at least", so a book that somehow holds four pinned
// quests still counts as full.
bool CharacterQuest::IsFullPinQuest() const {
    return std::ranges::count_if(QuestDictionary, [](const auto& held) { return held.second->is_pin; }) >= MaxPinned;
}

// A quest that names no predecessors passes, since a test over an empty list is true.
bool CharacterQuest::HasPrerequisites(const QuestScriptable& quest) const {
    return std::ranges::all_of(quest.questPrevios, [this](const Text& id) { return GetQuestComplete(id); });
}

bool CharacterQuest::IsLeashed(const Quest& quest) {
    const SubQuest& step = quest.currentSubQuest();
    return quest.id() == Tutorial::QuestId && step.objectiveType == ObjectiveType::investigation &&
           !step.objectiveList.empty();
}

void CharacterQuest::AddQuestToDictionary(const std::string& questID, QuestPtr quest) {
    QuestDictionary.TryAdd(questID, std::move(quest));
}

std::string CharacterQuest::GetFrontID(std::string_view id) {
    return std::string(id.substr(0, id.find(':')));
}

// Without a colon `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole id is kept.
// "A:B:C" gives "C" here and "A" from `GetFrontID`.
std::string CharacterQuest::GetBackID(std::string_view id) {
    return std::string(id.substr(id.rfind(':') + 1));
}

// The order of the arguments matters: only the objective's id can be a wildcard. "BITW" accepts
// "WB7", but an objective "WB7" accepts nothing except "WB7".
bool CharacterQuest::CollectionConvertCheck(std::string_view objectiveID, std::string_view reportedID) {
    if (objectiveID == "BITW")
        return reportedID.starts_with("WB");
    if (objectiveID == "BITE")
        return reportedID.starts_with("EB");
    return objectiveID == reportedID;
}

void CharacterQuest::InitServer() {
    collectionName = Service<Resources>().Load<CollectionName>("QuestScriptable/CollectionName");
}

void CharacterQuest::InitLocal() {
    InitServer();
}

void CharacterQuest::RegisterQuest(const std::string& questID, QuestPtr quest) {
    // The pointer is copied, not moved, because the quest is still needed below. Leaving here for
    // a quest already held keeps it from being stored a second time.
    if (!QuestDictionary.TryAdd(questID, quest))
        return;
    LogInfo("Start Sending API");
    SendAPICreateQuest(*quest);
}

void CharacterQuest::SendAPICreateQuest(const Quest& quest) {
    if (quest.storyType() == StoryType::dailyQuest)
        return;
    Server().Quest->StoreQuest(*Player(), quest);
    LogInfo("[Server] Quest sending create {}", quest.id());
}

void CharacterQuest::LoadQuest(QuestScriptablePtr definition) {
    AddQuestToDictionary(definition->quest_id, std::make_shared<Quest>(definition));
}

void CharacterQuest::QlockCollectionProgress(const std::string& collectionID) {
    Server().Quest->IncreaedCollectionProgressServer(PlayerOwner(), collectionID, 1);
}

void CharacterQuest::ReturnQuestServer(const std::string& questID) {
    // The erase doubles as the check: the owner is told only if the quest was really in the book.
    if (QuestDictionary.erase(questID))
        Player()->RPC->TargetReturnQuest(PlayerOwner(), questID);
}

// Takes the pointer by value, so the quest outlives its removal from the book while the routine
// waits. A count of 3 ends after three waits.
Routine CharacterQuest::StartCountDownQuest(QuestPtr quest) {
    const int step = quest->currentSubQuestNumber;
    do {
        co_await Delay(1);
        // Pointers are compared, not ids: a quest that was returned and taken again is a new
        // object, and the old countdown must not touch it.
        if (quest->currentSubQuestNumber != step || GetQuestPlayer(quest->id()) != quest)
            co_return;
    } while (--quest->countdownTime > 0 && !Player()->PlayerCombat()->IsDie);

    // Reached when the time is up or the player has died. On a client the routine only counts
    // down, and the server alone takes the quest back.
    if (IsServer())
        ReturnQuestServer(quest->id());
}
