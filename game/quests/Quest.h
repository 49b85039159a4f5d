#pragma once

#include "game/quests/QuestScriptable.h"

struct Objective {
    static constexpr bool HasNullFlag = true;

    bool is_collectionZone = false;
    CollectionZone collectionZone = CollectionZone::None;
    bool is_triggerEnterDialogue = false;
    bool is_requiredRelationship = false;
    Text objectiveID;
    /// A collection's count may pass `required`.
    int progress = 0;
    int required = 0;

    FIELDS(is_collectionZone, collectionZone, is_triggerEnterDialogue, is_requiredRelationship, objectiveID, progress,
           required)

    bool IsReached() const { return progress >= required; }
};

/// One character's progress through one step.
struct SubQuest {
    static constexpr bool HasNullFlag = true;

    ObjectiveType objectiveType = ObjectiveType::collection;
    SubQuestScriptable objectiveData;
    List<Objective> objectiveList = List<Objective>::Empty();
    int requiredLevel = 0;
    bool missionFail = false;

    FIELDS(objectiveType, objectiveData, objectiveList, requiredLevel, missionFail)

    void RegisterNewObjectiveQuest(const SubQuestScriptable& step);
    bool IsDone() const;
    /// The objectives' counts, in order.
    List<int> Progress() const;
};

/// One character's progress through one quest. The server builds it and sends it whole to the owner.
class Quest {
public:
    QuestScriptablePtr questData;
    List<SubQuest> subQuests = List<SubQuest>::Empty();
    bool is_pin = false;
    bool is_track = false;
    int currentSubQuestNumber = 0;
    /// Seconds left; 0 means that there is no limit.
    int countdownTime = 0;
    bool loopQuest = false;

    FIELDS(questData, subQuests, is_pin, is_track, currentSubQuestNumber, countdownTime, loopQuest)

    Quest() = default;
    /// The quest at its first step, with nothing counted.
    explicit Quest(QuestScriptablePtr definition);

    const Text& id() const { return questData->quest_id; }
    StoryType storyType() const { return questData->story_type; }
    const Text& title() const { return questData->quest_title; }
    SubQuest& currentSubQuest() { return subQuests.at(currentSubQuestNumber); }
    const SubQuest& currentSubQuest() const { return subQuests.at(currentSubQuestNumber); }
    int StepCount() const { return static_cast<int>(subQuests.size()); }
};

using QuestPtr = std::shared_ptr<Quest>;
