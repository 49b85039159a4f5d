// The owning client's side of the quest book: it applies the server's messages and sets the interface going.

#include <algorithm>

#include "game/combat/PlayerCombatManagers.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/client/NPCManager.h"
#include "game/items/CharacterChest.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/Tutorial.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/interaction/InteractTriggers.h"

namespace {

/// How much farther from the step's target than at its start the player may go.
constexpr float LeashSlack = 20;

}  // namespace

void CharacterQuest::LoadQuestTarget(QuestPtr quest) {
    const Ref<QuestManager> quests = QuestManager::Instance();
    const Ref<DialogueManager> dialogue = DialogueManager::Instance();
    AddQuestToDictionary(quest->id(), quest);
    if (quest->is_track)
        quests->trackQuestID = quest->id();
    if (quest->is_pin)
        quests->InstantiateQuestBox(quest->id());

    // The step is read from the quest, not assumed to be 0, so a quest that arrives midway puts
    // the characters where that step needs them.
    NPCManager::Instance()->NPCMove(quest->id(), quest->currentSubQuestNumber);
    NPCManager::Instance()->UpdateQuestIconWithHolder();
    dialogue->DialogueHint(quest->currentSubQuest().objectiveData.hint, nullptr);
    dialogue->RefreshChoices();
    quests->AddQuestPopUP(quest->id(), true);
}

// Unlike `LoadQuestTarget`, this decides about the pin itself: with two boxes showing, the new
// quest becomes the third, and with three it enters the book unpinned. No character moves and no
// hint is given.
void CharacterQuest::LoadQuestBoardTarget(QuestPtr quest) {
    const Ref<QuestManager> quests = QuestManager::Instance();
    AddQuestToDictionary(quest->id(), quest);
    if (std::ssize(quests->questBoxList) < MaxPinned) {
        quest->is_pin = true;
        quests->InstantiateQuestBox(quest->id());
    }
    quests->AddQuestPopUP(quest->id(), true);
}

// One message serves two cases. Without `nextObjective` it carries the progress of the current
// step; with it the step is over and `collection` is ignored.
void CharacterQuest::IncreasedCurrentTarget(const std::string& questID, const List<int>& collection,
                                            bool nextObjective) {
    const QuestPtr quest = GetQuestPlayer(questID);
    if (!quest)
        return;

    if (!nextObjective) {
        auto& objectives = quest->currentSubQuest().objectiveList;
        // Values are assigned, not added, so the same message twice does no harm. The shorter
        // length bounds the loop in case the two lists differ.
        for (std::size_t i = 0; i < std::min(collection.size(), objectives.size()); ++i)
            objectives[i].progress = collection[i];
    } else if (quest->currentSubQuestNumber + 1 < quest->StepCount()) {
        // Runs only if a step is left: of three steps, 0 and 1 move on, while 2 stays until
        // `SetQuestCompleteTarget` closes the quest.
        BeginNextStep(quest);
    }
    QuestManager::Instance()->RefreshQuestBox(questID);
    InteractHint::ReconsiderOffer();
}

// The caller must have checked that another step exists, since nothing here does.
void CharacterQuest::BeginNextStep(const QuestPtr& quest) {
    const Ref<DialogueManager> dialogue = DialogueManager::Instance();
    // Raised before anything else, because the tutorial, the hint and the countdown below all read
    // the quest's current step.
    const int step = ++quest->currentSubQuestNumber;
    NPCManager::Instance()->NPCMove(quest->id(), step);
    if (quest->storyType() == StoryType::mainQuest) {
        if (quest->id() == Tutorial::QuestId)
            AdvanceTutorial(*quest);
        dialogue->SetDiaplyCutscence(quest->questData->cutsceneID, step);
    }
    QuestManager::Instance()->SetPopupTutorials(quest->id(), step);
    dialogue->DialogueHint(quest->currentSubQuest().objectiveData.hint, nullptr);
    dialogue->RefreshChoices();
    // The routine remembers the step it starts in, so it has to start after the increase. This
    // side only counts; the server returns the quest when time runs out.
    if (quest->countdownTime > 0)
        StartCountDownQuest(quest);
}

// Expects the step number to be raised already: the leash is set up anew for the step that begins,
// and the teleport is tied to that number.
void CharacterQuest::AdvanceTutorial(const Quest& quest) {
    Player()->CharacterChest->ChestOpenOffline(Tutorial::ChestId);
    SetupForcePlayerDistance(quest);
    QuestManager::Instance()->UpdateUIQuestTutorial(quest.currentSubQuestNumber);
    if (quest.currentSubQuestNumber == Tutorial::Teleport)
        TeleportToTown();
}

void CharacterQuest::TeleportToTown() {
    // The camera is told first, since the heading applies to the move that follows. Without a
    // camera the player is moved all the same.
    if (Player()->PlayerCamera)
        Player()->PlayerCamera->FaceAfterTheNextMove(Tutorial::TeleportHeading);
    PlayerTeleportCutscene(Tutorial::TeleportPlace.x, Tutorial::TeleportPlace.y, Tutorial::TeleportPlace.z);
}

// The step's teleport is asked for once, as the step begins. One who is still in the glade while it lasts, because
// that request went astray or the character was saved there, is sent on by the arch again, as the step's start did.
void CharacterQuest::AreaEntered(const std::string& areaID) {
    const QuestPtr tutorial = GetQuestPlayer(Tutorial::QuestId);
    if (areaID == Tutorial::Arch && tutorial && tutorial->currentSubQuestNumber == Tutorial::Teleport)
        TeleportToTown();
}

void CharacterQuest::FetchQuestProgressTarget(const List<ItemPtr>& items) {
    for (const auto& [id, quest] : QuestDictionary) {
        SubQuest& step = quest->currentSubQuest();
        if (step.objectiveType != ObjectiveType::fetch)
            continue;
        for (const ItemPtr& item : items) {
            // Compares only the part of the objective's id before the colon, and lets the
            // wildcards through, so "BITW" takes an item whose model id begins with "WB". A null
            // item matches no objective and is passed over.
            const auto objective = std::ranges::find_if(step.objectiveList, [&](const Objective& candidate) {
                return item && CollectionConvertCheck(GetFrontID(candidate.objectiveID), item->itemModelID);
            });
            if (objective == step.objectiveList.end())
                continue;
            objective->progress = item->itemQty;
            QuestManager::Instance()->RefreshQuestBox(id);
        }
    }
}

void CharacterQuest::SetQuestCompleteTarget(const std::string& questID, const std::string& holderID) {
    // This pointer keeps the quest alive past the erase further down.
    const QuestPtr quest = GetQuestPlayer(questID);
    if (!quest)
        return;

    const Ref<QuestManager> quests = QuestManager::Instance();
    const Ref<NPCManager> town = NPCManager::Instance();
    // The leash would otherwise go on pulling the player back, as it does not look at the quest
    // itself.
    if (questID == Tutorial::QuestId)
        leash.Stop();
    quests->ReturnQuestBox(questID);
    if (!holderID.empty())
        Player()->CharacterNPC->IncreasedRelationship(holderID);

    // Other kinds, such as board quests, leave no mark in `completedQuest`, so they never satisfy
    // a prerequisite on this side.
    if (quest->storyType() == StoryType::mainQuest || quest->storyType() == StoryType::sideQuest) {
        completedQuest.push_back(questID);
        // `StepCount()` is one past the last step and stands for "finished": a quest with steps 0
        // to 2 reports 3 here and to the cutscenes and popups below.
        town->NPCMove(questID, quest->StepCount());
        town->ReturnNPCPositionWhenQuestFinish(questID);
        town->UpdateQuestIconWithHolder();
        DialogueManager::Instance()->SetDiaplyCutscence(quest->questData->cutsceneID, quest->StepCount());
    }
    quests->SetPopupTutorials(questID, quest->StepCount());
    quests->AddQuestPopUP(questID, false);

    // The id of a story quest is in `completedQuest` by now, so `IsQuestHolderAndComplete` holds
    // throughout.
    QuestDictionary.erase(questID);
    town->SetNPCActive(questID);
    quests->AutoTrackQuestBox();
    DialogueManager::Instance()->RefreshChoices();
    // Has to follow the erase, after which `InteractHintCheck` no longer finds the quest's
    // objectives.
    InteractHint::ReconsiderOffer();
}

// Nothing is added to `completedQuest`: a returned quest does not count as done.
void CharacterQuest::ReturnQuestTarget(const std::string& questID) {
    QuestManager::Instance()->ReturnQuestBox(questID);
    QuestDictionary.erase(questID);
    InteractHint::ReconsiderOffer();
}

bool CharacterQuest::GetQuestPreviosCheck(const std::string& questID) const {
    const auto definition = TavrinsDataBase::Instance()->GetQuestDictionary(questID);
    return definition && HasPrerequisites(*definition);
}

int CharacterQuest::CountInBag(const std::string& itemID) {
    const Ref<InventoryManager> bag = InventoryManager::Instance();
    return bag->GetItemQty(bag->GetMultipleItemGUID(itemID));
}

// Asks the bag itself, not the progress shown: with 5 required, a stack of 5 passes and one of 4
// does not.
bool CharacterQuest::IsFetchQuest(const Quest& quest) const {
    const SubQuest& step = quest.currentSubQuest();
    return step.objectiveType == ObjectiveType::fetch &&
           std::ranges::all_of(step.objectiveList, [](const Objective& objective) {
               return CountInBag(GetFrontID(objective.objectiveID)) >= objective.required;
           });
}

// Looks at every held quest, tracked or not, but only at its current step. The ids must be equal
// as a whole; no part is cut off and no wildcard applies.
bool CharacterQuest::InteractHintCheck(const std::string& hintID) const {
    for (const auto& [id, quest] : QuestDictionary)
        for (const Objective& objective : quest->currentSubQuest().objectiveList)
            if (objective.objectiveID == hintID)
                return true;
    return false;
}

void CharacterQuest::SetupForcePlayerDistance(const Quest& quest) {
    // Stopped even if the new step needs no leash, so at most one runs and none outlives its step.
    leash.Stop();
    // `IsLeashed` also makes sure that the step has an objective, which `front()` relies on.
    if (IsLeashed(quest))
        leash = ForcePlayerDistanceOfQuest(
            QuestManager::FindGoal(quest.currentSubQuest().objectiveList.front().objectiveID));
}

Routine CharacterQuest::ForcePlayerDistanceOfQuest(Ref<Object> target) {
    if (!target)
        co_return;
    // Both values are fixed once, as the leash begins. A player who starts 30 from the target may
    // go up to 50 away, and is then put back on the starting spot, not at the edge.
    const Vec3 start = Position();
    const float limit = Distance(start, target->Position()) + LeashSlack;
    while (target) {
        if (Distance(Position(), target->Position()) >= limit) {
            Player()->PlayerCombat()->ServerTeleportPlayer(start);
            PopUP_Manager::Instance()->OpenWarning("Your out area of quest");
        }
        // Gives the teleport time to arrive before the next check, and lets the rest of the game
        // run between checks.
        co_await Delay(1);
    }
}

void CharacterQuest::PlayerTeleportCutscene(float x, float y, float z) {
    Cutscene_Manager::Instance()->Blink();
    Player()->PlayerCombat()->ServerTeleportPlayer({x, y, z});
}
