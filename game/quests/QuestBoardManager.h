#pragma once

#include "game/quests/QuestScriptable.h"

/// The pattern of a board quest.
struct QuestBoardData {
    std::string targetID;
    int countRandomMin = 1;
    int countRandomMax = 1;
    /// Its experience and gold are paid for each unit counted.
    QuestRewardData questRewardData;

    FIELDS(targetID, countRandomMin, countRandomMax, questRewardData)
};

/// What every character's quest board is drawn from.
class QuestBoardManager : public Asset {
public:
    int questBoardMax = 0;
    std::vector<QuestBoardData> questBoardCollectionMonsterDatas;
    std::vector<QuestBoardData> questBoardCollectionItemDatas;

    FIELDS(questBoardMax, questBoardCollectionMonsterDatas, questBoardCollectionItemDatas)
};
