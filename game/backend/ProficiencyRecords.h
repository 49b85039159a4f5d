/*
 * Carries proficiency progress to and from the backend as JSON records. Small flat records name a
 * character and the proficiency or node to unlock or update, while the load records hold a status,
 * a message and the stored proficiencies with their unlocked nodes. The last struct has no field
 * list of its own: it only gathers unlocks and updates in two lists.
 */
#pragma once

#include "game/backend/JSONResponse.h"

struct JSONUnlockProficiency {
    Text character_id;
    Text proficiency_id;  ///< The master id.

    FIELDS(character_id, proficiency_id)
};

struct JSONUpdateProficiency {
    Text character_id;
    Text proficiency_id;
    int level = 0;
    float exp = 0;

    FIELDS(character_id, proficiency_id, level, exp)
};

struct JSONUpdateProficiencyNode {
    Text character_id;
    Text proficiency_node_id;
    Text proficiencies_master_id;

    FIELDS(character_id, proficiency_node_id, proficiencies_master_id)
};

struct JSONLoadAllProficiency {
    struct ProficiencyData {
        static constexpr bool HasNullFlag = true;

        struct UnlockNode {
            static constexpr bool HasNullFlag = true;

            int level = 0;
            Text proficiencies_node_id;

            FIELDS(level, proficiencies_node_id)
        };

        Text proficiency_name;
        Text proficiencies_type;
        int level = 0;
        float exp = 0;
        int point = 0;
        int used_point = 0;
        List<UnlockNode> unlocked_nodes;

        // Written out because the name travels under the key `name`, not under its member's name;
        // the other keys equal their members.
        void Fields(auto&& field) {
            field("name", proficiency_name);
            field("proficiencies_type", proficiencies_type);
            field("level", level);
            field("exp", exp);
            field("point", point);
            field("used_point", used_point);
            field("unlocked_nodes", unlocked_nodes);
        }
    };

    bool status = false;
    Text message;
    List<ProficiencyData> data;

    FIELDS(status, message, data)
};

struct JSONLoadSingleProficiency {
    bool status = false;
    Text message;
    // Optional, so that a reply without a proficiency differs from one whose values are all zero.
    std::optional<JSONLoadAllProficiency::ProficiencyData> data;

    FIELDS(status, message, data)
};

/// The proficiencies that the save on leave sends.
struct ProficiencyData {
    std::vector<JSONUnlockProficiency> unlockProficiency;
    std::vector<JSONUpdateProficiency> updateProficiency;
};
