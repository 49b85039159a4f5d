// What each side does with the quest family of the player's remote calls.

#include "engine/netcode/RemoteCallBody.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/CharacterQuestBoard.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/server/ServerQuest.h"
#include "game/quests/server/ServerQuestBoard.h"

// Passes on the calling connection, so the quest changed belongs to whoever sent the call; no
// player is named in the arguments. The other calls to Server().Quest do the same.
SERVER_BODY(PlayerRPCManager, CmdPinAndTrackQuest, const Text& questID, bool pin, bool track) {
    Server().Quest->PinAndTrackQuestServer(caller, questID, pin, track);
}

// One call serves both entering and leaving; is_enter tells them apart.
SERVER_BODY(PlayerRPCManager, CmdTriggerZone, bool is_enter, const Text& name) {
    Server().Quest->TriggerZoneServer(caller, is_enter, name);
}

// Despite its name, this is a request to accept the quest, not to fetch its data.
SERVER_BODY(PlayerRPCManager, CmdLoadQuest, const Text& questID) {
    Server().Quest->AcceptQuest(caller, questID);
}

// Any other id is dropped without an answer, so a client cannot count a kill or a gathered item by
// sending its id. Server code such as InteractObject::GiveItem calls CharacterQuest directly and
// does not pass through this filter.
SERVER_BODY(PlayerRPCManager, CMDQlockCollectionProgress, const Text& collectionID) {
    // The tutorial's chest exists only on the client. Everything else is counted where it happens, on the server.
    if (collectionID == Tutorial::ChestOpenedId || collectionID == Tutorial::ChestItemId)
        Player()->CharacterQuest->QlockCollectionProgress(collectionID);
}

// Taking a board quest is handled by Server().Quest; Server().QuestBoard is asked only for the
// choices on offer.
SERVER_BODY(PlayerRPCManager, CmdLoadQuestBoard, const Text& questBoardID) {
    Server().Quest->LoadQuestBoardServer(caller, questBoardID);
}

SERVER_BODY(PlayerRPCManager, CmdInvestigationProgress, const Text& questID, const Text& inventigationID) {
    Server().Quest->InvestigationProgressServer(caller, questID, inventigationID);
}

SERVER_BODY(PlayerRPCManager, CmdFetchComplete, const Text& questID) {
    Server().Quest->FetchCompleteServer(caller, questID);
}

// The choice travels as a number beside the quest's id, and is passed on as it came.
SERVER_BODY(PlayerRPCManager, CmdChoiceInvestigation, const Text& questID, int listNumber) {
    Server().Quest->ChoiceInvestigationServer(caller, questID, listNumber);
}

SERVER_BODY(PlayerRPCManager, CMDGetChoiceQuestBoardServer) {
    Server().QuestBoard->GetChoiceQuestBoardServer(caller);
}

// Replaces the whole list, so the message must carry every completed quest and not just the
// newest.
TARGET_BODY(PlayerRPCManager, TargetLoadQuestComplete, const List<Text>& questID) {
    Player()->CharacterQuest->completedQuest = questID;
}

// Overwrites the client's zone with the one sent. The client does not work it out from the
// trigger's name itself.
TARGET_BODY(PlayerRPCManager, TargetTriggerZone, CollectionZone zone) {
    Player()->CharacterQuest->collectionZone = zone;
}

TARGET_BODY(PlayerRPCManager, TargetLoadQuest, const std::shared_ptr<Quest>& quest) {
    Player()->CharacterQuest->LoadQuestTarget(quest);
}

// Board quests arrive as a full Quest, like ordinary ones, but take their own path in
// CharacterQuest.
TARGET_BODY(PlayerRPCManager, TargetLoadQuestBoard, const std::shared_ptr<Quest>& questData) {
    Player()->CharacterQuest->LoadQuestBoardTarget(questData);
}

// Sends bare counts rather than the whole quest; the quest's id is the only name among them, so
// the order of the numbers matters.
TARGET_BODY(PlayerRPCManager, TargetIncreasedCurrent, const Text& questID, const List<int>& collection,
            bool nextObjective) {
    Player()->CharacterQuest->IncreasedCurrentTarget(questID, collection, nextObjective);
}

// Only has the quest's box refreshed; no progress is sent or changed here.
TARGET_BODY(PlayerRPCManager, TargetInvestigationProgress, const Text& questID) {
    QuestManager::Instance()->RefreshQuestBox(questID);
}

TARGET_BODY(PlayerRPCManager, TargetFetchQuestProgress, const List<ItemPtr>& items) {
    Player()->CharacterQuest->FetchQuestProgressTarget(items);
}

TARGET_BODY(PlayerRPCManager, TargetSetQuestComplete, const Text& questID, const Text& object_holder_id) {
    Player()->CharacterQuest->SetQuestCompleteTarget(questID, object_holder_id);
}

// Goes to the dialogue window and leaves CharacterQuest alone. The title and the sentences come
// with the call, as does the choice they answer.
TARGET_BODY(PlayerRPCManager, TargetChoiceInvestigation, const Text& questID, int listNumber, const Text& quest_title,
            const List<Text>& sentence) {
    DialogueManager::Instance()->ChoiceInvestigationTarget(questID, listNumber, quest_title, sentence);
}

// Like the choice above, this concerns the dialogue only, but it brings no title or list number.
TARGET_BODY(PlayerRPCManager, TargetIsEnterDialogue, const Text& questID, const List<Text>& sentence) {
    DialogueManager::Instance()->IsEnterDialogueTarget(questID, sentence);
}

TARGET_BODY(PlayerRPCManager, TargetReturnQuest, const Text& questID) {
    Player()->CharacterQuest->ReturnQuestTarget(questID);
}

// Carries definitions, not Quest objects: these are offers, for which no progress exists yet. They
// go to CharacterQuestBoard, apart from the quests already taken.
TARGET_BODY(PlayerRPCManager, TargetGetchiceQuestBoard, const List<std::shared_ptr<QuestScriptable>>& questData) {
    Player()->CharacterQuestBoard->GetChoiceQuestBoardTarget(questData);
}
