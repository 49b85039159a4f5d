/*
 * Moves the quests in a player's book from being given, through counts and steps, to the reward.
 * Reports come in by connection, are matched against the current step and raise an objective's
 * `progress`. A reached objective goes to `APISendIncreasedProgress`, a done step to
 * `IncreasedCurrent`, and the last step to `SetQuestComplete`, which may load follow-ups through
 * `LoadQuestQuest`. A count must be handed over before the step number rises, since the write
 * looks up its objective by that number. The client is told of the results through `RPC`.
 */
#include "game/quests/server/ServerQuest.h"

#include <algorithm>

#include "game/combat/PlayerCombatManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/CharacterNPC.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/server/MovementBound.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/CharacterQuestBoard.h"

namespace {

/// The player's quest of that id, if it stands at a step of that type.
QuestPtr QuestAtStep(Ref<PlayerComponents> player, const std::string& questID, ObjectiveType type) {
    // A missing player, a quest not in the book and a step of another type all end as null, so
    // callers need only one test.
    const QuestPtr quest = player ? player->CharacterQuest->GetQuestPlayer(questID) : nullptr;
    return quest && quest->currentSubQuest().objectiveType == type ? quest : nullptr;
}

/// Whether a character will have this talk with the player yet. Places and objects ask for nothing.
bool MayInvestigate(const PlayerComponents& player, const SubQuest& step, const Objective& objective) {
    if (!objective.objectiveID.starts_with("NPC"))
        return true;
    if (objective.is_requiredRelationship &&
        !player.CharacterNPC->GetNPCRelationship(objective.objectiveID, objective.required))
        return false;
    // With `requiredLevel` 5 a level 4 player is refused, unless `is_triggerEnterDialogue` waives
    // the level. It does not waive a required relationship, which is tested before.
    return objective.is_triggerEnterDialogue || player.CharacterData->PlayerBaseLevel->level >= step.requiredLevel;
}

}  // namespace

// Each holder gets a `Quest` of their own, so counts and flags stay per player while the
// definition is shared.
QuestPtr ServerQuest::GenerateEmptyQuest(QuestScriptablePtr definition) {
    return std::make_shared<Quest>(std::move(definition));
}

bool ServerQuest::CollectionConvertCheck(std::string_view objectiveID, std::string_view reportedID) {
    return CharacterQuest::CollectionConvertCheck(objectiveID, reportedID);
}

// The prerequisites and the dialogue gate are tested here and not in `LoadQuestQuest`, since
// follow-ups and the tutorial go through that one without them.
void ServerQuest::AcceptQuest(const Connection& conn, const std::string& questID) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const QuestScriptablePtr definition = MasterData().questMasterData.Get(questID);
    if (!player || !definition || !player->CharacterQuest->HasPrerequisites(*definition))
        return;
    if (definition->unlockQuestWithGeneralDialog &&
        !player->CharacterNPC->GetUnlockNomalSentence(definition->object_holder_id))
        return;
    LoadQuestQuest(conn, questID, true);
}

// Shared by accepting, by follow-ups and by the load from the backend. An id that the book already
// has, held or completed, changes nothing, so a repeated call cannot reset progress. A definition
// without steps is refused, since its quest would have no current step.
void ServerQuest::LoadQuestQuest(const Connection& conn, const std::string& questID, bool sendToClient) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const QuestScriptablePtr definition = MasterData().questMasterData.Get(questID);
    if (!player || !definition || definition->subQuestArray.empty())
        return;
    CharacterQuest& book = *player->CharacterQuest;
    if (book.IsQuestHolderAndComplete(questID))
        return;

    const QuestPtr quest = GenerateEmptyQuest(definition);
    // Both flags are worked out before `RegisterQuest`, so that the new quest does not count
    // against itself: it is pinned while there is room, and tracked if no other quest is.
    quest->is_pin = !book.IsFullPinQuest();
    quest->is_track = !book.IsAnyTrackQuest();
    book.RegisterQuest(questID, quest);
    if (sendToClient)
        player->RPC->TargetLoadQuest(conn, quest);
}

void ServerQuest::LoadQuestBoardServer(const Connection& conn, const std::string& questBoardID) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player || player->CharacterQuest->IsQuestHolderAndComplete(questBoardID))
        return;
    // The definition comes from the player's own board and not from `MasterData`, so an id that
    // this board lacks gives nothing.
    const QuestScriptablePtr definition = player->CharacterQuestBoard->GetQuestBoard(questBoardID);
    if (!definition)
        return;
    player->CharacterQuest->LoadQuest(definition);
    player->RPC->TargetLoadQuestBoard(conn, player->CharacterQuest->GetQuestPlayer(questBoardID));
}

void ServerQuest::PinAndTrackQuestServer(const Connection& conn, const std::string& questID, bool pin, bool track) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const QuestPtr quest = player ? player->CharacterQuest->GetQuestPlayer(questID) : nullptr;
    // A client reports its flags each time that it moves a waypoint, which is with every count.
    if (!quest || (quest->is_pin == pin && quest->is_track == track))
        return;
    // `StoreQuest` passes over daily quests and those outside the master data, so their flags live
    // only in the book.
    quest->is_pin = pin;
    quest->is_track = track;
    StoreQuest(*player, *quest);
}

void ServerQuest::TriggerZoneServer(const Connection& conn, bool is_enter, std::string_view name) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    // An exit clears the zone whatever the name, an entry with an unknown name keeps the old one,
    // and the client is told the result in each case.
    CollectionZone& zone = player->CharacterQuest->collectionZone;
    if (!is_enter)
        zone = CollectionZone::None;
    for (const CollectionZone named : {CollectionZone::A, CollectionZone::B, CollectionZone::C})
        if (is_enter && name == EnumName(named))
            zone = named;
    player->RPC->TargetTriggerZone(conn, zone);
}

void ServerQuest::IncreaedCollectionProgressServer(const Connection& conn, const std::string& collectionID,
                                                   int quantity) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;

    // A copy, since a completion changes the book.
    for (const QuestPtr& quest : player->CharacterQuest->QuestDictionary.Values()) {
        SubQuest& step = quest->currentSubQuest();
        // Takes the first match only, so one report raises at most one objective per quest, though
        // several quests may count the same item.
        const auto objective = std::ranges::find_if(step.objectiveList, [&](const Objective& candidate) {
            return CollectionConvertCheck(candidate.objectiveID, collectionID);
        });
        if (step.objectiveType != ObjectiveType::collection || objective == step.objectiveList.end())
            continue;

        // The sum is not capped: with `required` 5, a progress of 4 and a quantity of 3 it becomes
        // 7. The backend still gets 5, since the write carries `required` and not `progress`.
        objective->progress += quantity;
        Server().Inventory->OnObjectiveCollected(conn, quest->id(), objective->objectiveID);
        if (objective->IsReached())
            APISendIncreasedProgress(*player, *quest, *objective);
        if (step.IsDone())
            IncreasedCurrent(*player, quest);
        else
            player->RPC->TargetIncreasedCurrent(conn, quest->id(), step.Progress(), false);
    }
}

void ServerQuest::InvestigationProgressServer(const Connection& conn, const std::string& questID,
                                              const std::string& investigationID) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;

    const bool anyQuest = questID.empty();
    for (const QuestPtr& quest : player->CharacterQuest->QuestDictionary.Values()) {
        SubQuest& step = quest->currentSubQuest();
        if (step.objectiveType != ObjectiveType::investigation || (!anyQuest && quest->id() != questID))
            continue;
        for (Objective& objective : step.objectiveList) {
            if (objective.objectiveID != investigationID)
                continue;
            RaiseInvestigation(*player, quest, objective);
            // Ends the search at the first match even if `RaiseInvestigation` refused it, so one
            // report without a quest id never counts in two quests.
            if (anyQuest)
                return;
        }
    }
}

// A reached objective is left alone, so repeated reports neither count nor write again. With
// `required` 3 a plain objective goes up by one per report, while a relationship one jumps from 0
// to 3 in a single talk.
void ServerQuest::RaiseInvestigation(PlayerComponents& player, const QuestPtr& quest, Objective& objective) {
    if (objective.IsReached() || !MayInvestigate(player, quest->currentSubQuest(), objective))
        return;
    // The `required` of a relationship is its level, not a number of talks.
    objective.progress = objective.is_requiredRelationship ? objective.required : objective.progress + 1;
    IncreaedProgressServer(player, quest);
}

void ServerQuest::FetchCompleteServer(const Connection& conn, const std::string& questID) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const QuestPtr quest = QuestAtStep(player, questID, ObjectiveType::fetch);
    if (!quest)
        return;

    // The list is fetched once, so the loop stays on this step even if `IncreaedProgressServer`
    // moves the quest on inside it.
    for (Objective& objective : quest->currentSubQuest().objectiveList) {
        const ItemPtr item =
            ServerInventory::FindItem(*player->CharacterData, CharacterQuest::GetFrontID(objective.objectiveID));
        // Delivery is all or nothing for each objective: with `required` 10, a stack of 9 is left
        // alone and a stack of 12 loses 10.
        if (objective.IsReached() || !item || item->itemQty < objective.required)
            continue;
        objective.progress = objective.required;
        Server().Inventory->Removeitems(conn, List<ItemStruct>{{item->itemGUID, objective.required}});
        IncreaedProgressServer(*player, quest);
    }
}

void ServerQuest::ChoiceInvestigationServer(const Connection& conn, const std::string& questID, int listNumber) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const QuestPtr quest = QuestAtStep(player, questID, ObjectiveType::investigation);
    const ObjectiveScriptable* talk =
        quest ? quest->questData->FindObjective(quest->currentSubQuestNumber, listNumber) : nullptr;
    if (!talk)
        return;
    const SubQuest& step = quest->currentSubQuest();
    // `listNumber` comes from the caller, and may serve as an index only because `FindObjective`
    // has found an objective under it.
    const Objective& objective = step.objectiveList[listNumber];
    // A talk that already has progress is not shown again. This method only shows it; the count is
    // raised by `InvestigationProgressServer`.
    if (objective.progress > 0 || !MayInvestigate(*player, step, objective))
        return;

    if (objective.is_triggerEnterDialogue)
        player->RPC->TargetIsEnterDialogue(conn, questID, talk->sentence);
    else
        player->RPC->TargetChoiceInvestigation(conn, questID, listNumber, quest->title(), talk->sentence);
}

void ServerQuest::IncreaedProgressServer(PlayerComponents& player, const QuestPtr& quest) {
    const SubQuest& step = quest->currentSubQuest();
    // Goes through the whole step, so an objective reached earlier is written again with each
    // later one. If A is reached and then B, A is sent twice, which does no harm since the backend
    // keeps the highest count.
    for (const Objective& objective : step.objectiveList)
        if (objective.IsReached())
            APISendIncreasedProgress(player, *quest, objective);
    if (step.IsDone())
        return IncreasedCurrent(player, quest);

    // The last argument tells whether the step has changed: false here, true at the end of
    // `IncreasedCurrent`.
    player.RPC->TargetIncreasedCurrent(player.Owner(), quest->id(), step.Progress(), false);
    if (step.objectiveType == ObjectiveType::investigation)
        player.RPC->TargetInvestigationProgress(player.Owner(), quest->id());
}

void ServerQuest::IncreasedCurrent(PlayerComponents& player, const QuestPtr& quest) {
    // The owner opens the next step's hint, its story or a lesson's page as it hears of it, or on the last step the
    // quest's own, which hides the player even in a fight. A count alone only redraws the quest's box.
    player.PlayerCombat()->OpensAWindowByItself();
    // The number is a zero-based index and rises before the test. With three steps, going from 1
    // to 2 opens the last step, and going from 2 to 3 completes the quest. From then on there is
    // no current step to ask for.
    if (++quest->currentSubQuestNumber >= quest->StepCount())
        return SetQuestComplete(player, quest);
    // The owner's leash starts from where the player stands as it hears of the step.
    if (CharacterQuest::IsLeashed(*quest))
        player.CharacterQuest->leashReturn = CharacterQuest::LeashReturn{quest->id(), quest->currentSubQuestNumber,
                                                                         player.MovementBound->AcceptedPlace()};
    // Read after the increase, so the client gets the count of the new step and not of the one
    // just done.
    player.RPC->TargetIncreasedCurrent(player.Owner(), quest->id(), quest->currentSubQuest().Progress(), true);
}

// The book is settled before anything is paid: the completion is recorded, the client told and the
// quest erased, and only then come the reward and the follow-ups. Counts still waiting for this
// connection are sent at once instead of after their delay.
void ServerQuest::SetQuestComplete(PlayerComponents& player, const QuestPtr& quest) {
    const Connection conn = player.Owner();
    CharacterQuest& book = *player.CharacterQuest;
    // Refers into the quest, which outlives the erase below because the callers hold a `QuestPtr`
    // of their own.
    const QuestScriptable& definition = *quest->questData;
    const bool isDaily = quest->storyType() == StoryType::dailyQuest;
    // Separates the quests that end for good. Only these enter `completedQuest`, raise the
    // relationship with their holder and bring follow-ups; a daily quest has its own list.
    const bool isAuthored = !isDaily && MasterData().questMasterData.contains(quest->id());
    const std::string holder = isAuthored ? definition.object_holder_id : Text();

    // A board quest is recorded nowhere, since its replacement takes its id.
    if (quest->storyType() == StoryType::communityQuest)
        player.CharacterQuestBoard->DeletQuestByID(quest->id());
    if (isDaily)
        book.dailyQuestComplete.push_back(quest->id());
    if (isAuthored)
        book.completedQuest.push_back(quest->id());
    player.RPC->TargetSetQuestComplete(conn, quest->id(), holder);
    book.QuestDictionary.erase(quest->id());

    // The completion is stored together with its reward, or a crash in between would pay it twice or never.
    SendPending([&](const PendingWrite& write) { return write.conn == conn; });
    const QuestRewardData& reward = definition.questReward;
    Server().Level->GainXpFlat(conn, static_cast<float>(reward.exp));
    Server().Inventory->ServerUpdateCoin(conn, reward.gold);

    if (!holder.empty())
        player.CharacterNPC->IncreasedRelationship(holder);
    // Follow-ups do not pass the checks of `AcceptQuest`. One that two finished quests share is
    // still given once, since `LoadQuestQuest` turns away what the book has.
    if (isAuthored)
        for (const Text& next : definition.questNext)
            LoadQuestQuest(conn, next, true);
    if (!reward.itemReward.empty())
        Server().Inventory->HandleClientAdditem(conn, reward.itemReward);
}
