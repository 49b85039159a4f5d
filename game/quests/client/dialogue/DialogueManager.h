#pragma once

#include <deque>
#include <optional>

#include "engine/render/Texture.h"
#include "game/core/Singleton.h"
#include "game/quests/EnterDialogueType.h"
#include "game/quests/Quest.h"
#include "game/quests/client/dialogue/PressesOfPlay.h"

class CharacterQuest;
class DialogCutsenceScriptable;
class DialogueData;
class InteractObjectScriptable;
class NPCEmotionData;
class NPCMain;
class UI_Dialogue_PopUp;

/// The dialogue window: talk with a town character, the quest board, hints and picture stories. It types
/// sentences out, offers choices, and reports a talk or a delivery to the server once it has been read.
class DialogueManager : public Singleton<DialogueManager> {
public:
    /// The character whose talk is offered or open.
    Ref<NPCMain> npcCurrent;
    /// Reported when a talk or an object's lines have been read; null reports nothing.
    Text investigationID;
    EnterDialogueType enterDialogue = EnterDialogueType::npc;
    /// Seconds for each character typed.
    float dialogDelay = 0.02f;
    FIELDS(dialogDelay)

    Ref<UI_Dialogue_PopUp> UI() const;
    bool IsOpen() const;

    /// Whether the button that opens a dialogue is on offer. Setting it false takes the button away.
    bool Is_Interact() const { return is_Interact; }
    void SetIs_Interact(bool value);
    /// Offers the button on behalf of `offerer`, which alone may take it back by `WithdrawOffer`.
    void InstanceInteractButton(EnterDialogueType type, Component& offerer, std::function<void()> action);
    /// Takes the button away if `offerer` offered it; true if it did.
    bool WithdrawOffer(const Component& offerer);
    /// Whoever offers the button now; empty while none is on offer.
    Ref<Component> Offerer() const { return is_Interact ? offeredBy : nullptr; }

    // A town character opens its talk with these.

    void SetupDialogue();
    /// An empty set for a character without one.
    std::shared_ptr<NPCEmotionData> GetNPCEmotion(const std::string& npcID) const;
    void SetupEmotionCurrent(std::shared_ptr<NPCEmotionData> emotion);
    void Greeting();
    void ResetChoice();
    /// Offers the choices anew if a character's are showing, after the quest book has changed.
    void RefreshChoices();
    void ClostDialogue();

    // Hints and stories. One that comes while other lines are being read waits for their end.

    void DialogueHint(const List<Text>& sentences, const Text& id);
    /// The name "bonfire" hides the speaker, and unlocks the current bonfire after the last line.
    void OnDialogHint(const List<Text>& sentences, const std::string& objectName);
    void InteractObject(const InteractObjectScriptable& object);
    std::shared_ptr<DialogueData> GetDialogue(const std::string& dialogueID) const;
    /// Plays those of a quest's cutscenes that belong to the step.
    void SetDiaplyCutscence(const List<Text>& cutsceneIDs, int stage);

    // The server's answers

    void IsEnterDialogueTarget(const std::string& questID, const List<Text>& sentence);
    void ChoiceInvestigationTarget(const std::string& questID, int listNumber, const std::string& title,
                                   const List<Text>& sentence);
    void InstanceChoiceQuestBoard(const std::string& questID, const std::string& title, const List<Text>& sentence);

private:
    struct Choice {
        Ref<Object> object;
        /// Tells whether it is on the list already; empty for one that needs no such check.
        std::string key;
    };
    /// Lines that nobody asked a character for: a hint, or a picture story.
    struct Narration {
        List<Text> sentences;
        Text reportID;
        std::string objectName;
        std::shared_ptr<DialogCutsenceScriptable> story;
    };

    struct ChoicesPlacing;

    void OnStart() override;
    void Update() override;
    bool IsWithCharacter() const;
    /// The level with the current character; 0 if it keeps none.
    int Relationship() const;
    void OpenWindow();
    void DisplayChoice(bool choosing);
    void KeepChoicesClear();
    void Narrate(Narration narration);
    void StartWaitingNarration();

    // Sentences
    void SetupDialogue(bool offer, List<Text> sentences);
    /// A click anywhere on the window while lines are read; one that is still the fight's does nothing.
    void OnClickToReadOn();
    void NextSentence();
    void SkipDialogue();
    Routine DisplayDialogue();
    Routine DisplayDialogueWithoutQuest(std::string sentence);
    void ShowWholeSentence();
    void EndSentences();
    void ProgressQuestWithDialogue();
    void DisplayCutsceneDialog();
    void SentanceScanText(std::string_view sentence);
    void PlayNPCEmotion(TexturePtr sprite);

    // Choices, in DialogueChoices.cpp
    void SetupRelationshipText();
    void ReturnChoiceDialogue();
    void SetupChoice();
    void ChoiceInvestigation(const Quest& quest);
    void ChoiceFetch(const CharacterQuest& book, const Quest& quest);
    Routine EnterInstanceChoiceCC();
    void InstanceChoice(const std::string& title, const List<Text>& sentences, bool offer, const Text& questID,
                        ObjectiveType type);
    void InstanceChoiceObjectPool(std::function<void()> action, const std::string& label, TexturePtr icon,
                                  const std::string& key = {});
    void ReturnChoice(std::string_view key);
    void UnlockGeneralSentence(std::string_view title);
    void InstanceChoiceGeneralType();
    void InstanceChoiceAcceptQuest();
    void InstanceChoiceAcceptQuestBoard(const std::string& questID);
    void InstanceChoiceBack(std::function<void()> action);
    void DialgoueDirection(float scroll);

    std::vector<Choice> listChoiceDialogue;
    OrderedMap<std::string, std::shared_ptr<DialogueData>> listDialogueData;
    OrderedMap<std::string, std::shared_ptr<NPCEmotionData>> listNPCEmotionData;
    std::shared_ptr<NPCEmotionData> emotionCurrent;
    std::shared_ptr<DialogCutsenceScriptable> dialogCutsenceScriptable;
    std::string currentObjectInteract;
    bool is_Interact = false;

    /// The sentences belong to an offer, so their end reports nothing.
    bool is_AcceptQuest = false;
    Text choiceQuestID;
    ObjectiveType choieceType = ObjectiveType::collection;
    List<Text> choiceSentence;
    std::size_t sentenceCount = 0;
    std::string currentSentance;
    /// The current sentence is shown whole, so the next tap moves on.
    bool nextDialogue = false;
    /// A list of sentences has been begun, and its end has not been reported.
    bool reading = false;
    /// Where the choices stood aside from their rest when they last went for a line of this talk, by the top of their
    /// first row; they come back there while it is clear, so that the list keeps its side for the whole talk, and
    /// begins at the first row however many choices come back.
    std::optional<Vec3> choicesSide;
    /// How tall the list stood in the last frame that showed it, in the units it is placed by.
    float choicesHeight = 0;
    bool choicesShown = false;

    std::deque<Narration> waiting;
    PressesOfPlay presses;
    /// Whose button is on offer.
    Ref<Component> offeredBy;
    Routine typing, offering;
};
