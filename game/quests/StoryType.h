/*
 * Sorts quests by kind; a QuestScriptable is a mainQuest unless set otherwise.
 */
#pragma once

enum class StoryType {
    mainQuest,
    sideQuest,
    fameQuest,
    dailyQuest,
    eventQuest,
    guildQuest,
    gobalQuest,
    communityQuest,
    relationshipQuest
};
