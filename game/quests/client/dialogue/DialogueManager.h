#pragma once

#include "engine/render/Texture.h"
#include "game/core/Singleton.h"
#include "game/quests/EnterDialogueType.h"
#include "game/quests/Quest.h"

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
    void InstanceInteractButton(EnterDialogueType type, std::function<void()> action);

    // A town character opens its talk with these.

    void SetupDialogue();
    /// An empty set for a character without one.
    std::shared_ptr<NPCEmotionData> GetNPCEmotion(const std::string& npcID) const;
    void SetupEmotionCurrent(std::shared_ptr<NPCEmotionData> emotion);
    void Greeting();
    void ResetChoice();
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
};
