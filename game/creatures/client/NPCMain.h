#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/creatures/townsfolk/NPCScriptableData.h"
#include "game/creatures/townsfolk/NPC_Items.h"
#include "game/quests/EnterDialogueType.h"
#include "game/quests/StoryType.h"

class QuestIcon;
class QuestScriptable;

struct NPCHolderQuest {
    std::string questHolderID, questComplete;
    StoryType storyType{};
    FIELDS(questHolderID, questComplete, storyType)
};

/// A town character: it holds main quests, wears their icon, and offers a talk to the player who comes near.
class NPCMain : public Component, public TriggerListener {
public:
    std::shared_ptr<NPCScriptableData> npcData;
    EnterDialogueType enterDialogueType = EnterDialogueType::npc;
    std::vector<NPCHolderQuest> npcHolderQuests;
    FIELDS(npcData, enterDialogueType, npcHolderQuests)

    std::vector<std::shared_ptr<QuestScriptable>> listQuest;
    Ref<QuestIcon> questIcon;
    /// Whether it has greeted the player yet.
    bool enterGreeting = false;
    /// Null unless it trades.
    std::shared_ptr<NPC_Items> NPCItems;

    virtual void OpenDialogue();
    /// The player and this character turn to each other for a talk; the character turns back to its rest when the
    /// dialogue window closes, however that comes.
    void FaceEachOther();
    virtual void OnPlayerEnter();
    virtual void OnPlayerExit();
    void SetCurrentNPCOnDialogue();
    /// Shows the icon of the first main quest on offer, here and on the map.
    void UpdateQuestIcon();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void OnStart() override;
    void InitNPCItem();
    Routine TurnBackAfterTalk();

    Quat restingTurn{1, 0, 0, 0};
    Routine listening;
};
