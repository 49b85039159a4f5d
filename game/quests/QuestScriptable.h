#pragma once

#include "game/items/ItemStruct.h"
#include "game/quests/CollectionZone.h"
#include "game/quests/ObjectiveType.h"
#include "game/quests/StoryType.h"

/// One goal of a step. The first letters of `objectiveID` say what it names; docs/content.md lists them.
struct ObjectiveScriptable {
    static constexpr bool HasNullFlag = true;

    /// The backend's id, the key of progress writes.
    Text id;
    bool is_collectionZone = false;
    CollectionZone collectionZone = CollectionZone::None;
    /// What is said when this talk or delivery is chosen.
    List<Text> sentence;
    /// The talk starts as soon as the character is spoken to, instead of being offered as a choice.
    bool is_triggerEnterDialogue = false;
    /// `required` is then a relationship level.
    bool is_requiredRelationship = false;
    Text objectiveID;
    int required = 0;

    FIELDS(id, is_collectionZone, collectionZone, sentence, is_triggerEnterDialogue, is_requiredRelationship,
           objectiveID, required)
};

/// One step of a quest.
struct SubQuestScriptable {
    static constexpr bool HasNullFlag = true;

    ObjectiveType objectiveType = ObjectiveType::collection;
    /// Shown when the step begins.
    List<Text> hint;
    /// The character level that the step's talks need.
    int requiredLevel = 0;
    List<ObjectiveScriptable> objectiveQuestArray;

    FIELDS(objectiveType, hint, requiredLevel, objectiveQuestArray)
};

struct QuestRewardData {
    static constexpr bool HasNullFlag = true;

    int exp = 0;
    int gold = 0;
    /// Shown, never paid.
    int fame = 0;
    List<ItemStruct> itemReward = List<ItemStruct>::Empty();

    FIELDS(exp, gold, fame, itemReward)
};

/// The definition of a quest, shared and read-only during play. A client has it as an asset; the server
/// builds it from the backend's master list, or at random for the quest board.
class QuestScriptable : public Asset {
public:
    /// The backend's master id.
    Text id;
    /// The character who offers it, if any.
    Text object_holder_id;
    Text quest_id;
    StoryType story_type = StoryType::mainQuest;
    Text quest_title;
    Text quest_description;
    int levelRecommed = 0;
    /// What the holder says in offering it.
    List<Text> quest_dialog;
    List<SubQuestScriptable> subQuestArray;
    /// All of these must be completed before it is offered.
    List<Text> questPrevios;
    /// These are given when it completes.
    List<Text> questNext;
    /// Each is a cutscene's name, a colon, and the step at which it plays; the step count means completion.
    List<Text> cutsceneID;
    int countdownTime = 0;
    /// Offered only once the holder's three general topics have been heard.
    bool unlockQuestWithGeneralDialog = false;
    QuestRewardData questReward;

    FIELDS(id, object_holder_id, quest_id, story_type, quest_title, quest_description, levelRecommed, quest_dialog,
           subQuestArray, questPrevios, questNext, cutsceneID, countdownTime, unlockQuestWithGeneralDialog, questReward)

    /// Null if there is no such step or objective.
    const ObjectiveScriptable* FindObjective(int step, int index) const;
    void CheckContent() override;
};

using QuestScriptablePtr = std::shared_ptr<QuestScriptable>;
