/*
 * Describes the JSON exchanged about characters: creation, name check, stored data, position,
 * attributes, statistics and teleports. Each record lists its members once through `Fields` or
 * FIELDS, and that list ties them to their JSON keys. A record can thus be written into a request
 * or read from a reply without further code. Where a member's name differs from its key, the key
 * is written out by hand.
 */
#pragma once

#include "game/backend/JSONResponse.h"

struct JSONCharacterAppearance {
    static constexpr bool HasNullFlag = true;

    Text type_data;  ///< "face", "hair", "eye_brows", "beard", "ear" or "skin".
    Text appearance_id;
    Text color;  ///< RRGGBB.

    FIELDS(type_data, appearance_id, color)
};

/// Face, hair, eyebrows, beard, ear and skin, with an empty place for a part that is not chosen.
using AppearanceList = List<std::optional<JSONCharacterAppearance>>;

// Six places without a value, one for each part in the order given above. The position tells the
// parts apart, so fill a place by index and don't append.
inline AppearanceList EmptyAppearance() {
    return std::vector<std::optional<JSONCharacterAppearance>>(6);
}

struct JSONCreateCharacter {
    Text character_name;
    int slot = 0;
    int gender = 0;  ///< 1 male, 2 female.
    AppearanceList appearance = EmptyAppearance();

    void Fields(auto&& field) {
        field("name", character_name);
        field("slot_number", slot);
        field("gender", gender);
        // The key is singular here, but "appearances" in the stored character. There the list
        // holds plain entries without empty places, so `type_data` has to identify the part.
        field("appearance", appearance);
    }
};

struct JSONCheckName {
    Text character_name;

    FIELDS(character_name)
};

// Carries no character id. UpdateLocation takes the id as a separate argument.
struct JSONCharacterLocation {
    static constexpr bool HasNullFlag = true;

    float x = 0;
    float y = 0;
    float z = 0;

    FIELDS(x, y, z)
};

/// A stored character.
struct JSONCharacterData {
    Text account_id;
    Text character_name;
    Text character_id;
    int character_slot = 0;
    float exp = 0;
    int level = 0;
    float max_HP = 0;
    float max_MP = 0;
    float current_HP = 0;
    float current_MP = 0;
    int current_fp = 0;
    int gender = 0;  ///< 1 male, 2 female.
    List<JSONCharacterAppearance> appearance;
    JSONCharacterLocation location;
    List<Text> teleport;

    void Fields(auto&& field) {
        // The account's id arrives as "player_id", while the character's own id is "_id". Mixing
        // them up would still compile, as both are Text.
        field("player_id", account_id);
        field("name", character_name);
        field("_id", character_id);
        field("slot_number", character_slot);
        field("current_experience", exp);
        field("current_level", level);
        field("max_hp", max_HP);
        field("max_mp", max_MP);
        field("current_hp", current_HP);
        field("current_mp", current_MP);
        field("fp_point", current_fp);
        field("gender", gender);
        field("appearances", appearance);
        field("last_position", location);
        field("teleport_node_unlocked", teleport);
    }
};

struct JSONLoadCharacter {
    // The record has no `status` member, so only the presence of `data` shows whether a character
    // came back.
    std::optional<JSONCharacterData> data;
    Text message;

    FIELDS(data, message)
};

// Holds the current values but not the maximum HP and MP, which appear only in the loaded
// character.
struct JSONUpdateAttribute {
    Text character_id;
    int current_level = 0;
    float current_experience = 0;
    float current_hp = 0;
    float current_mp = 0;
    int fp_point = 0;

    FIELDS(character_id, current_level, current_experience, current_hp, current_mp, fp_point)
};

struct JSONStatistic {
    Text statistic_name;
    // The entry's own id, kept apart from the master id below, which travels as "statistics_id".
    Text _id;
    Text statistic_id;  ///< The master id.
    int value = 0;

    void Fields(auto&& field) {
        field("name", statistic_name);
        field("_id", _id);
        field("statistics_id", statistic_id);
        field("value", value);
    }
};

struct JSONLoadStatistic {
    struct StatisticData {
        int statistic_point = 0;  ///< Unspent points.
        List<JSONStatistic> statistic_list;

        void Fields(auto&& field) {
            field("point", statistic_point);
            field("statistics", statistic_list);
        }
    };

    bool status = false;
    std::optional<StatisticData> data;

    FIELDS(status, data)
};

// Uses the same "point" and "statistics" keys as the loaded StatisticData, but at the top level
// beside the character's id, not inside `data`.
struct JSONUpdateStatistic {
    Text character_id;
    int statistic_point = 0;
    List<JSONStatistic> statistic_list;

    void Fields(auto&& field) {
        field("character_id", character_id);
        field("point", statistic_point);
        field("statistics", statistic_list);
    }
};

struct JSONCharacterTeleport {
    Text character_id;
    Text teleport_id;

    FIELDS(character_id, teleport_id)
};
