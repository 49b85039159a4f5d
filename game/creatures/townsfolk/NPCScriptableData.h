#pragma once

#include "game/core/Engine.h"

/// The greeting at one relationship level.
struct RelationGreeting {
    int relationLV = 0;
    Text sentance;
    FIELDS(relationLV, sentance)
};

/// What a character tells of itself at one relationship level.
struct RelationStory {
    int relationLV = 0;
    List<Text> sentance;
    FIELDS(relationLV, sentance)
};

/// A topic that can always be asked about. Its place in the list is the number that hearing it unlocks.
struct GeneralDialogue {
    Text title;
    List<Text> sentence;
    FIELDS(title, sentence)
};

/// Who a town character is, and what it says outside quests.
class NPCScriptableData : public Asset {
public:
    Text npcID, npcName;
    int npcGender = 0, npcAge = 0;
    /// Whether the dialogue shows the relationship panel.
    bool is_relationship = false;
    Text defaultGreeting;
    std::vector<RelationGreeting> relationGreeting;
    std::vector<RelationStory> relationStory;
    std::vector<GeneralDialogue> nomalDialogue;
    FIELDS(npcID, npcName, npcGender, npcAge, is_relationship, defaultGreeting, relationGreeting, relationStory,
           nomalDialogue)
};
