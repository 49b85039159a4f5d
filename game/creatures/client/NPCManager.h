#pragma once

#include "game/core/Singleton.h"

class NPCMain;
class QuestScriptable;

/// Where a character goes when a quest reaches a step.
struct NPCMovePosition {
    std::string questID;
    /// The number of the quest's steps stands for its completion.
    int currentObjective = 0;
    std::string npcID;
    Ref<Object> positionTransform;
    bool backPositionQuestComplete = false;
    FIELDS(questID, currentObjective, npcID, positionTransform, backPositionQuestComplete)
};

/// One character takes the place of another once a quest of that other is completed.
struct NPCDisplay {
    std::vector<std::string> questID;
    std::string npcEnableID, npcDisableID;
    FIELDS(questID, npcEnableID, npcDisableID)
};

/// The scene's town characters. It hands them their quests and icons, and moves and swaps them as the story goes on.
class NPCManager : public Singleton<NPCManager> {
public:
    std::vector<Ref<NPCMain>> npcDatas;
    std::vector<NPCMovePosition> npcMovePosition;
    std::vector<NPCDisplay> npcDisplays;
    FIELDS(npcDatas, npcMovePosition, npcDisplays)

    void LoadNPC();
    void AddQuestWithNPC(const std::string& path);
    void LoadQuestNPC(const std::shared_ptr<QuestScriptable>& quest);
    /// Empty if the scene has no such character.
    Ref<NPCMain> GetNPCMainByID(const std::string& npcID) const;

    void LoadQusetIcon();
    void UpdateQuestIconWithHolder();

    const NPCMovePosition* GetNPCMovePosition(const std::string& questID) const;
    void NPCMove(const std::string& questID, int currentCount);
    void ReturnNPCPositionWhenQuestFinish(const std::string& questID);
    void SetNPCActive(const std::string& questID);
    /// Stands everyone where the player's quest book has left them.
    void LoadNPCPosition();

private:
    void Show(const std::string& npcID, bool shown);

    /// Where the character that moved last came from.
    Vec3 savePositionNpc;
    Quat saveRotationNpc;
};
