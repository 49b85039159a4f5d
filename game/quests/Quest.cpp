/*
 * Builds a character's progress from a quest's definition and answers whether a step is finished.
 * Steps and objectives keep the definition's order, so an index means the same in both.
 */
#include "game/quests/Quest.h"

#include <algorithm>

void SubQuest::RegisterNewObjectiveQuest(const SubQuestScriptable& step) {
    objectiveType = step.objectiveType;
    objectiveData = step;
    requiredLevel = step.requiredLevel;
    // Appends without clearing, so it must run once on a fresh step. The count is not set and
    // starts at 0.
    for (const ObjectiveScriptable& objective : step.objectiveQuestArray)
        objectiveList.push_back({.is_collectionZone = objective.is_collectionZone,
                                 .collectionZone = objective.collectionZone,
                                 .is_triggerEnterDialogue = objective.is_triggerEnterDialogue,
                                 .is_requiredRelationship = objective.is_requiredRelationship,
                                 .objectiveID = objective.objectiveID,
                                 .required = objective.required});
}

bool SubQuest::IsDone() const {
    // True for an empty list as well.
    return std::ranges::all_of(objectiveList, &Objective::IsReached);
}

List<int> SubQuest::Progress() const {
    auto counts = List<int>::Empty();
    for (const Objective& objective : objectiveList)
        counts.push_back(objective.progress);
    return counts;
}

Quest::Quest(QuestScriptablePtr definition) : questData(std::move(definition)) {
    // Reads questData, because definition has been moved from and is null by now.
    for (const SubQuestScriptable& step : questData->subQuestArray)
        subQuests.emplace_back().RegisterNewObjectiveQuest(step);
}
