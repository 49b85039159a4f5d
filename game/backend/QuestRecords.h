#pragma once

#include "game/backend/JSONResponse.h"

/// A character's quest book.
struct JSONLoadPlayerQuest {
    struct JSONObjective {
        int objective_progress = 0;
        Text objective_id;  ///< The game's id, not the master id.
        bool is_complete = false;

        FIELDS(objective_progress, objective_id, is_complete)
    };

    struct JSONObjectiveList {
        List<JSONObjective> objective_data;

        void Fields(auto&& field) { field("objective_list", objective_data); }
    };

    struct JSONCurrentQuest {
        bool is_track = false;
        bool is_pin = false;
        int progress = 0;  ///< The current step.
        int countdownTime = 0;
        Text quest_master_id;
        List<JSONObjectiveList> objective_data;  ///< One list for each step up to the current one.

        FIELDS(is_track, is_pin, progress, countdownTime, quest_master_id, objective_data)
    };

    struct PlayerQuestData {
        List<Text> complete_quest;  ///< Master ids.
        List<JSONCurrentQuest> current_quest;

        FIELDS(complete_quest, current_quest)
    };

    bool status = false;
    std::optional<PlayerQuestData> data;

    FIELDS(status, data)
};

/// The quest book, reduced to the ids of the held quests.
struct JSONGetCurrentQuestID {
    struct JSONCurrentQuest {
        Text id;
        Text quest_master_id;

        void Fields(auto&& field) {
            field("_id", id);
            field("quest_master_id", quest_master_id);
        }
    };

    struct PlayerQuestData {
        List<JSONCurrentQuest> current_quest;

        FIELDS(current_quest)
    };

    bool status = false;
    List<PlayerQuestData> data;

    FIELDS(status, data)
};

struct JSONUpdateCurrentQuest {
    Text character_id;
    Text quest_master_id;
    bool is_track = false;
    bool is_pin = false;

    FIELDS(character_id, quest_master_id, is_track, is_pin)
};

/// Names the quest and the objective by master id, or by game id for a daily quest.
struct JSONUpdateObjectiveProgress {
    Text character_id;
    Text quest_master_id;
    Text objective_id;
    int objective_progress = 0;

    FIELDS(character_id, quest_master_id, objective_id, objective_progress)
};

struct JSONUpdateQuestProgress {
    Text current_quest_id;
    int progress = 0;

    FIELDS(current_quest_id, progress)
};
