// How quests come from the backend and go back to it. The backend hears only counts, and works out steps and
// completion from them.

#include <algorithm>

#include "game/account/AccountScriptable.h"
#include "game/account/server/AccountData.h"
#include "game/account/server/SavePauses.h"
#include "game/backend/APIController.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/server/ServerQuest.h"

namespace {

/// Seconds from reaching an objective to its write.
constexpr double WriteDelay = 2;

std::string TokenOf(const Connection& conn) {
    const auto account = AccountData::Get(conn);
    return account ? std::string(account->token) : std::string();
}

// Quests outside the master data, such as those of a board, have no record in the backend, so
// their counts and flags are never sent.
bool IsStored(const Quest& quest) {
    return MasterData().questMasterData.contains(quest.id());
}

}  // namespace

// The order matters: completed and held quests must be in the book before the tutorial and the
// follow-ups are tried, because `LoadQuestQuest` recognises by them what not to give again.
// Nothing is sent to the client from here.
Task<void> ServerQuest::ServerLoadQuest(Connection conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        co_return;

    // Stays empty if the callback is never called, which then counts as a failed load just like a
    // bad status.
    std::optional<JSONLoadPlayerQuest> reply;
    co_await APIController::ServerLoadCharacterQuest(*this, TokenOf(conn), player->CharacterData->Character_ID(),
                                                     [&reply](auto received) { reply = std::move(received); });
    // The player may have left during the request, so the reference is tested again before the
    // book is touched.
    if (!player)
        co_return;
    if (!reply || !reply->status || !reply->data)
        throw std::runtime_error("the character's quests could not be loaded");

    LogInfo("[Server] Quest receive data and contain data");
    CharacterQuest& book = *player->CharacterQuest;
    AddCompletedQuest(book, reply->data->complete_quest);
    AddCurrentHoldQuest(book, reply->data->current_quest);
    LogInfo("[Server] Quest : Force add tutorial for the first time...");
    LoadQuestQuest(conn, tutorialQuestID, false);
    GiveOwedQuests(conn, book);
}

void ServerQuest::AddCompletedQuest(CharacterQuest& book, const List<Text>& masterIDs) {
    LogInfo("[Server] Quest : Loaded completed quest...");
    for (const Text& masterID : masterIDs) {
        const QuestScriptablePtr definition = MasterData().GetQuestByMasterID(masterID);
        // A completed quest whose definition cannot be found is passed over, and the rest still
        // load.
        if (!definition)
            continue;
        book.completedQuest.push_back(definition->quest_id);
        LogInfo("[Server] Quest : {} loaded", definition->quest_id);
    }
}

void ServerQuest::AddCurrentHoldQuest(CharacterQuest& book,
                                      const List<JSONLoadPlayerQuest::JSONCurrentQuest>& entries) {
    LogInfo("[Server] Quest : Loaded current quest...");
    for (const auto& entry : entries) {
        // A quest is finished when its last stored step is: with flags true and true it is
        // skipped, with true and false it is loaded. `back()` needs an entry, so the empty list is
        // tested first. A last step without objectives also counts as complete.
        if (entry.objective_data.empty() || std::ranges::all_of(entry.objective_data.back().objective_data,
                                                                &JSONLoadPlayerQuest::JSONObjective::is_complete))
            continue;
        if (const QuestPtr quest = TryConvertJSONQuestToGameQuest(entry)) {
            book.AddQuestToDictionary(quest->id(), quest);
            LogInfo("[Server] Quest : {} loaded", quest->id());
        }
    }
}

QuestPtr ServerQuest::TryConvertJSONQuestToGameQuest(const JSONLoadPlayerQuest::JSONCurrentQuest& entry) {
    const QuestScriptablePtr definition = MasterData().GetQuestByMasterID(entry.quest_master_id);
    if (!definition)
        return nullptr;
    LogInfo("[Server] Quest : Convert Quest {}", definition->quest_id);
    // The stored progress becomes the step index, so with three steps only 0 to 2 are accepted.
    if (entry.progress < 0 || entry.progress >= std::ssize(definition->subQuestArray))
        return nullptr;

    const QuestPtr quest = GenerateEmptyQuest(definition);
    RegisterQuestObjective(*quest, entry);
    quest->is_pin = entry.is_pin;
    quest->is_track = entry.is_track;
    quest->currentSubQuestNumber = entry.progress;
    return quest;
}

void ServerQuest::RegisterQuestObjective(Quest& quest, const JSONLoadPlayerQuest::JSONCurrentQuest& entry) {
    LogInfo("Register Quest Objective {}", entry.objective_data.size());
    // Stops at the shorter list: with two stored steps and three defined ones, the third keeps its
    // fresh counts.
    for (std::size_t i = 0; i < std::min(entry.objective_data.size(), quest.subQuests.size()); ++i)
        CopyObjectiveProgress(quest.subQuests[i], entry.objective_data[i]);
}

void ServerQuest::CopyObjectiveProgress(SubQuest& step, const JSONLoadPlayerQuest::JSONObjectiveList& stored) {
    // Two stored counts for a step of three objectives are not applied in part; the whole step
    // stays fresh.
    if (stored.objective_data.size() != step.objectiveList.size()) {
        LogInfo("[Server] SubQuest miss match");
        return;
    }
    LogInfo("[Server] SubQuest match");
    for (const auto& count : stored.objective_data) {
        LogInfo("[Server] Objective {} : {}", count.objective_id, count.objective_progress);
        // Matched by id and not by position, so the stored order does not matter. An unknown id is
        // ignored.
        const auto objective = std::ranges::find(step.objectiveList, count.objective_id, &Objective::objectiveID);
        if (objective != step.objectiveList.end())
            objective->progress = count.objective_progress;
    }
}

// A follow-up is given once, by a completion that never comes again. But the backend does not know of a daily
// quest until it has a count, and forgets it overnight; and any other's write may have failed.
void ServerQuest::GiveOwedQuests(const Connection& conn, const CharacterQuest& book) {
    // Goes through all completed quests on every load, which is harmless because `LoadQuestQuest`
    // adds only what the book lacks.
    for (const Text& finished : book.completedQuest)
        for (const Text& next : MasterData().questMasterData.at(finished)->questNext)
            LoadQuestQuest(conn, next, false);
}

// The write holds the quest and both of its flags, so that the newest one is the only one worth sending. It is
// also what puts the quest into the stored book, which a quest without a count would otherwise miss.
void ServerQuest::StoreQuest(const PlayerComponents& player, const Quest& quest) {
    if (quest.storyType() == StoryType::dailyQuest || !IsStored(quest))
        return;
    const std::string character(player.CharacterData->Character_ID());
    const JSONUpdateCurrentQuest flags{character, quest.questData->id, quest.is_track, quest.is_pin};
    // The key starts with the character's id, by which `FlushProgress` later asks for that
    // character's writes.
    flagWrites.Put({character, quest.questData->id},
                   std::bind_front(Answered<const ServerQuest, JSONUpdateCurrentQuest>, Ref<const ServerQuest>(this),
                                   &APIController::UpdateCurrentQuest, TokenOf(player.Owner()), flags));
}

// Must run while the quest still stands at the objective's step, since `currentSubQuestNumber`
// takes part in the lookup. Daily quests are written under their own ids, the others under those
// of the master data.
void ServerQuest::APISendIncreasedProgress(const PlayerComponents& player, const Quest& quest,
                                           const Objective& objective) {
    if (!IsStored(quest))
        return;
    const bool isDaily = quest.storyType() == StoryType::dailyQuest;
    const Text objectiveID =
        isDaily ? objective.objectiveID
                : MasterData().GetObjectiveByID(quest.id(), quest.currentSubQuestNumber, objective.objectiveID);
    // The entry carries its own connection, token and ids, so it can be sent without the player.
    // An objective reached at second 100 is due at 102, unless a completion or a flush sends it
    // earlier.
    pending.push_back({player.Owner(),
                       TokenOf(player.Owner()),
                       {player.CharacterData->Character_ID(), isDaily ? quest.id() : quest.questData->id, objectiveID,
                        objective.required},
                       Time().now + WriteDelay});
}

// `isDue` is asked twice about each write, once to send and once to erase. It must answer the same
// both times, or a write would be lost or sent again.
void ServerQuest::SendPending(const std::function<bool(const PendingWrite&)>& isDue) {
    for (const PendingWrite& write : pending)
        if (isDue(write))
            sent.push_back({write.conn, StoreCount(write.token, write.progress)});
    std::erase_if(pending, isDue);
}

// A count may arrive twice, since the backend keeps the highest; so it is sent until it is stored, and an outage
// of the backend costs no completion.
Routine ServerQuest::StoreCount(std::string token, JSONUpdateObjectiveProgress progress) {
    co_await Insist(std::bind_front(APIController::UpdateObjectiveProgress, std::move(token), std::move(progress)));
}

Task<void> ServerQuest::FlushProgress(Connection conn, std::string character_id) {
    // Moves the waiting writes into `sent` first, so that the loop below awaits them together with
    // those already on their way.
    SendPending([&](const PendingWrite& write) { return write.conn == conn; });
    const Task<void> flags = flagWrites.Flush(std::move(character_id));
    // Loops over a copy, because `Update` can erase from `sent` while this is suspended.
    for (const SentWrite& write : std::vector(sent))
        if (write.conn == conn)
            co_await write.request;
    co_await flags;
}

void ServerQuest::Update() {
    SendPending([](const PendingWrite& write) { return write.due <= Time().now; });
    // Only answered requests are dropped; a running one has to stay for `FlushProgress` to find.
    std::erase_if(sent, [](const SentWrite& write) { return !write.request.IsRunning(); });
}
