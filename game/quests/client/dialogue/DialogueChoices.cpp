// The choices of the dialogue window: talks and deliveries that are due, quests on offer, and general topics.

#include <algorithm>

#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/client/NPCMain.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"

// Rebuilds the list from nothing. The old choices must go first, since a key that is still listed
// would keep its new choice from being added.
void DialogueManager::ResetChoice() {
    ReturnChoiceDialogue();
    SetupChoice();
    SetupRelationshipText();
}

void DialogueManager::RefreshChoices() {
    // Leaves the list alone while a text is being read or when the dialogue isn't with an NPC.
    if (IsOpen() && !reading && enterDialogue == EnterDialogueType::npc && npcCurrent)
        ResetChoice();
}

void DialogueManager::SetupRelationshipText() {
    static constexpr const char* Numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    const int level = Relationship();
    // Levels count from 1 and the array from 0, so level 4 reads Numerals[3], "IV". Level 0 or 11
    // gives an empty text.
    UI()->relationshipText->text = level >= 1 && level <= std::ssize(Numerals) ? Numerals[level - 1] : "";
}

void DialogueManager::ReturnChoiceDialogue() {
    // Stopped before the list is emptied, or a routine still in its delay would add its offers to
    // whatever list comes next.
    offering.Stop();
    for (const Choice& choice : std::exchange(listChoiceDialogue, {}))
        ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::choiceDialogue, choice.object);
}

// Removes a single choice and leaves the others in place; an unknown key does nothing.
void DialogueManager::ReturnChoice(std::string_view key) {
    const auto choice = std::ranges::find(listChoiceDialogue, key, &Choice::key);
    if (choice == listChoiceDialogue.end())
        return;
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::choiceDialogue, choice->object);
    listChoiceDialogue.erase(choice);
}

// Fills the list in stages: talks are requested from the server, deliveries are added at once, and
// offers follow after a delay.
void DialogueManager::SetupChoice() {
    const CharacterQuest& book = *LocalPlayer()->CharacterQuest;
    for (const auto& [id, quest] : book.QuestDictionary) {
        ChoiceInvestigation(*quest);
        ChoiceFetch(book, *quest);
    }
    // Kept in a member so that ReturnChoiceDialogue can stop it.
    offering = EnterInstanceChoiceCC();
}

// Adds no choice itself. It sends a request for each objective that names this NPC and has no
// progress yet; ChoiceInvestigationTarget is where such a talk enters the list.
void DialogueManager::ChoiceInvestigation(const Quest& quest) {
    const SubQuest& step = quest.currentSubQuest();
    if (step.objectiveType != ObjectiveType::investigation)
        return;
    for (int i = 0; i < std::ssize(step.objectiveList); ++i)
        if (step.objectiveList[i].objectiveID == npcCurrent->npcData->npcID && step.objectiveList[i].progress <= 0)
            LocalPlayer()->RPC->CmdChoiceInvestigation(quest.id(), i);
}

void DialogueManager::ChoiceFetch(const CharacterQuest& book, const Quest& quest) {
    const SubQuest& step = quest.currentSubQuest();
    if (step.objectiveType != ObjectiveType::fetch)
        return;
    for (const ObjectiveScriptable& delivery : step.objectiveData.objectiveQuestArray) {
        // The objective id has to be reduced by GetBackID before it can be compared with the NPC's
        // id.
        if (CharacterQuest::GetBackID(delivery.objectiveID) != npcCurrent->npcData->npcID)
            continue;
        // The delivery is offered once IsFetchQuest accepts the quest. The quest id is the key, so
        // a step with two deliveries to the same NPC still shows one choice.
        if (book.IsFetchQuest(quest))
            InstanceChoice(quest.title(), delivery.sentence, false, quest.id(), ObjectiveType::fetch);
        else
            LogInfo("Not enought");
    }
}

Routine DialogueManager::EnterInstanceChoiceCC() {
    // The talks that are due belong above these, and the server has yet to confirm them.
    co_await Delay(0.2f);
    // The unlock test runs after the delay, so it uses the player's state at that moment.
    for (const QuestScriptablePtr& quest : npcCurrent->listQuest)
        if (LocalPlayer()->CharacterNPC->GetQuestUnlock(quest->quest_id, quest->unlockQuestWithGeneralDialog))
            InstanceChoice(quest->quest_title, quest->quest_dialog, true, quest->quest_id, ObjectiveType::collection);
    if (!npcCurrent->npcData->nomalDialogue.empty())
        InstanceChoiceObjectPool([this] { InstanceChoiceGeneralType(); }, "General", UI()->talkSprite, "General");
}

void DialogueManager::ChoiceInvestigationTarget(const std::string& questID, int, const std::string& title,
                                                const List<Text>& sentence) {
    // Checked on arrival, because the dialogue may have closed or changed its kind since the
    // request was sent.
    if (IsOpen() && enterDialogue == EnterDialogueType::npc)
        InstanceChoice(title, sentence, false, questID, ObjectiveType::investigation);
}

// Starts a talk without a click on a choice. It sets the same quest id and type that a click
// would, and does nothing if a text is already being read.
void DialogueManager::IsEnterDialogueTarget(const std::string& questID, const List<Text>& sentence) {
    if (!IsOpen() || enterDialogue != EnterDialogueType::npc || reading)
        return;
    choiceQuestID = questID;
    choieceType = ObjectiveType::investigation;
    SetupDialogue(false, sentence);
    // Offers already in the list are not doubled, as their keys are refused.
    offering = EnterInstanceChoiceCC();
}

void DialogueManager::InstanceChoice(const std::string& title, const List<Text>& sentences, bool offer,
                                     const Text& questID, ObjectiveType type) {
    // Captures the arguments by copy, because the click comes long after this call has returned
    // and its references have ended.
    const auto choose = [=, this] {
        UI()->dialogueNameText->text = npcCurrent->npcData->npcName;
        // Set before the branches below, since InstanceChoiceAcceptQuest copies this id for its
        // accept button.
        choiceQuestID = questID;
        choieceType = type;
        // An offer swaps the list for Accept and Back. An empty id marks a general topic, whose
        // reading is reported to the server. Any other choice is a due talk or delivery, which
        // leaves the list once chosen.
        if (offer)
            InstanceChoiceAcceptQuest();
        else if (questID.empty())
            UnlockGeneralSentence(title);
        else
            ReturnChoice(questID);
        SetupDialogue(offer, sentences);
    };
    const TexturePtr icon =
        questID.empty() ? UI()->talkSprite : QuestManager::Instance()->GetQuestIconByQuestID(questID);
    InstanceChoiceObjectPool(choose, title, icon, questID);
}

void DialogueManager::UnlockGeneralSentence(std::string_view title) {
    const NPCScriptableData& character = *npcCurrent->npcData;
    const auto& topics = character.nomalDialogue;
    const auto topic = std::ranges::find_if(topics, [&](const auto& entry) { return entry.title == title; });
    // The server is told the topic's position, not its title. If two topics share a title, the
    // first position is sent; an unknown title sends nothing.
    if (topic != topics.end())
        LocalPlayer()->RPC->CmdUnlockNomalSentence(character.npcID, static_cast<int>(topic - topics.begin()));
}

// All choices are made here. A key that is already listed is refused, while an empty key skips
// that test, which lets Back, Accept Quest and the general topics go without one.
void DialogueManager::InstanceChoiceObjectPool(std::function<void()> action, const std::string& label, TexturePtr icon,
                                               const std::string& key) {
    // The answers to an earlier opening of the list may arrive after it has been rebuilt.
    if (!key.empty() && std::ranges::count(listChoiceDialogue, key, &Choice::key) > 0)
        return;

    const Ref<Object> object =
        ObjectPoolManager::Instance()->GetUIObjectInPool(PoolKeys::choiceDialogue, UI()->choiceContent);
    // Recorded with its key, so that ReturnChoice can find it and ReturnChoiceDialogue can give it
    // back.
    listChoiceDialogue.push_back({object, key});
    object->FindDescendant("Icon")->GetComponent<Image>()->picture = std::move(icon);
    const auto button = object->GetComponentInChildren<Button>(Inactive::Include);
    object->GetComponentInChildren<Label>(Inactive::Include)->text = label;
    // Clears the action from the object's previous use, or one click would run both.
    button->Clicked.Clear();
    button->Clicked.Add(this, std::move(action));
}

void DialogueManager::InstanceChoiceGeneralType() {
    ReturnChoiceDialogue();
    // The null id gives these topics the talk icon and makes a click report them through
    // UnlockGeneralSentence.
    for (const GeneralDialogue& topic : npcCurrent->npcData->nomalDialogue)
        InstanceChoice(topic.title, topic.sentence, false, nullptr, ObjectiveType::collection);
    InstanceChoiceBack([this] { ResetChoice(); });
}

void DialogueManager::InstanceChoiceBack(std::function<void()> action) {
    InstanceChoiceObjectPool(std::move(action), "Back", UI()->exitSprite);
}

void DialogueManager::InstanceChoiceAcceptQuest() {
    // Holds its own copy of the id, so a later change of choiceQuestID can't alter which quest is
    // accepted.
    const auto accept = [questID = choiceQuestID] {
        // The map icon's id is the quest id with "IC" in front: for "MQ01" the icon "ICMQ01" is
        // removed. Quests with another prefix skip this.
        if (questID.starts_with("MQ"))
            QuestManager::Instance()->RemoveQuestIconOnMap("IC" + questID);
        LocalPlayer()->RPC->CmdLoadQuest(questID);
    };
    // Also stops the pending offers, which would otherwise turn up below Accept and Back.
    ReturnChoiceDialogue();
    InstanceChoiceObjectPool(accept, "Accept Quest", UI()->talkSprite);
    InstanceChoiceBack([this] { ResetChoice(); });
}

void DialogueManager::InstanceChoiceQuestBoard(const std::string& questID, const std::string& title,
                                               const List<Text>& sentence) {
    // The board's counterpart of the check in ChoiceInvestigationTarget: entries are dropped
    // unless the board is still open.
    if (!IsOpen() || enterDialogue != EnterDialogueType::questBoard)
        return;
    const auto choose = [=, this] {
        InstanceChoiceAcceptQuestBoard(questID);
        SetupDialogue(true, sentence);
    };
    InstanceChoiceObjectPool(choose, title, QuestManager::Instance()->GetQuestIconByQuestID(questID), questID);
}

void DialogueManager::InstanceChoiceAcceptQuestBoard(const std::string& questID) {
    // Empties the list and asks the server for the board's quests again, instead of rebuilding
    // from local data as ResetChoice does.
    const auto back = [this] {
        ReturnChoiceDialogue();
        LocalPlayer()->RPC->CMDGetChoiceQuestBoardServer();
    };
    // Accepting also goes back, so the request to load the quest is sent before the one for the
    // new list.
    const auto accept = [questID, back] {
        LocalPlayer()->RPC->CmdLoadQuestBoard(questID);
        back();
    };
    ReturnChoiceDialogue();
    InstanceChoiceObjectPool(accept, "Accept Quest", UI()->talkSprite);
    InstanceChoiceBack(back);
}

// Shows which way there is more to scroll. At 0.5 both marks are on, at 0.8 just the lower one,
// and at 0.2 just the upper one. While their parent is hidden nothing is updated.
void DialogueManager::DialgoueDirection(float scroll) {
    if (!UI()->dialgoueDirection->IsActive())
        return;
    UI()->topImage->SetActive(scroll < 0.7f);
    UI()->downImage->SetActive(scroll > 0.3f);
}
