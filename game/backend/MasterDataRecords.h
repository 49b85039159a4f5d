/*
 * Describes the game's master data as the backend delivers it: items, skills, statistics,
 * proficiencies and quests. Each reply has a `status` and a `data` list whose entries nest further
 * records, so reading one reply fills a whole tree. The nested types mirror the JSON's levels, and
 * each names its own keys. Entries carry the backend's master id, often next to the id or name
 * that the game uses, so that one can be looked up from the other.
 */
#pragma once

#include "game/backend/CharacterRecords.h"

/// The body of a master-data request.
struct JSONAPIKey {
    Text api_key;

    // The key travels in the body under "data", unlike BackendCall::ServerKey, which puts it in a
    // header.
    void Fields(auto&& field) { field("data", api_key); }
};

struct JSONLoadItemMasterData {
    struct ItemMasterData {
        // The id that JSONCreateItem and JSONCreateUniqueItem send. Finding it by `model_id` in
        // this list turns a game item into something that the backend can create.
        Text master_id;
        Text model_id;  ///< The item's id in the game.
        Text item_name;

        void Fields(auto&& field) {
            field("_id", master_id);
            field("model_id", model_id);
            field("name", item_name);
        }
    };

    bool status = false;
    List<ItemMasterData> data;

    FIELDS(status, data)
};

// A skill holds a list of damage entries, each with its own list of effects, and beside them a
// list of status changes. Effects therefore belong to one damage entry and not to the skill as a
// whole.
struct JSONLoadSkillMasterData {
    struct SkillData {
        struct DamageMod {
            struct EffectMod {
                Text type;
                float duration = 0;  ///< Its key does end in a blank.
                float chance = 0;

                void Fields(auto&& field) {
                    field("type", type);
                    field("duration ", duration);
                    field("chance", chance);
                }
            };

            float fix_damage = 0;
            float mul_damage = 0;
            List<EffectMod> effect_mod;

            FIELDS(fix_damage, mul_damage, effect_mod)
        };

        struct SkillStatus {
            Text key;
            float value = 0;
            Text operation;

            FIELDS(key, value, operation)
        };

        Text skill_master_id;
        // Check for "Main" before using this as a skill id, because such entries share the list
        // with the ordinary skills.
        Text skill_type;  ///< The skill's id in the game, or "Main" for a weapon type's entry.
        Text skill_name;  ///< In a "Main" entry, the weapon type.
        Text skill_description;
        Text type;
        float duration = 0;
        float cooldown = 0;
        float mana_used = 0;
        Text animation;
        List<DamageMod> damage_mod;
        List<SkillStatus> skill_status;

        void Fields(auto&& field) {
            field("_id", skill_master_id);
            field("skill_type", skill_type);
            field("name", skill_name);
            field("description", skill_description);
            field("type", type);
            field("duration", duration);
            field("cooldown", cooldown);
            field("mana_used", mana_used);
            field("animation", animation);
            field("damage_mod", damage_mod);
            // The JSON key is "status" inside a skill, where it holds a list. The reply's own
            // `status` one level up is a bool.
            field("status", skill_status);
        }
    };

    bool status = false;
    List<SkillData> data;

    FIELDS(status, data)
};

struct JSONCharacterStatistic {
    bool status = false;
    // Reuses the record of a character's statistics, so a change to the keys of JSONStatistic
    // affects this reply, the character's load and the update alike.
    List<JSONStatistic> data;

    FIELDS(status, data)
};

// One node with its stages. Each stage has its level, its points and both kinds of reward, while
// `node_type` stands on the node and so applies to all its stages.
struct JSONLoadProficiencyNodeMasterData {
    struct LevelStage {
        struct Reward {
            Text stat_name;
            // Text, not a number, so code that calculates with it must convert it first.
            Text stat_value;

            FIELDS(stat_name, stat_value)
        };

        struct Special {
            Text title;
            Text skill_id;
            List<Reward> stat_reward;

            FIELDS(title, skill_id, stat_reward)
        };

        int level = 0;
        int point = 0;
        List<Reward> normal_node_reward;
        // A single record, unlike the list of normal rewards above. It can name a skill and also
        // bring its own list of stat rewards.
        Special special_node_reward;

        FIELDS(level, point, normal_node_reward, special_node_reward)
    };

    Text node_master_id;
    Text node_name;
    Text node_type;  ///< "normal" or "special".
    List<LevelStage> level_stage;

    void Fields(auto&& field) {
        field("_id", node_master_id);
        field("name", node_name);
        field("node_type", node_type);
        field("level_stage", level_stage);
    }
};

// The tree runs from proficiency to node to stage to reward. Proficiencies and nodes have master
// ids of their own; a stage has only its level.
struct JSONLoadProficiencyMasterData {
    struct ProficiencyData {
        Text proficiency_name;
        Text proficiency_master_id;
        List<JSONLoadProficiencyNodeMasterData> node_list;

        void Fields(auto&& field) {
            field("name", proficiency_name);
            field("_id", proficiency_master_id);
            field("node_list", node_list);
        }
    };

    bool status = false;
    List<ProficiencyData> data;

    FIELDS(status, data)
};

// A quest holds sub-quests, and each sub-quest holds objectives. The type, the hints and the
// required level are set for each sub-quest, whereas the required amount is set for each
// objective.
struct JSONLoadQuestMasterData {
    /// One objective.
    struct ObjectiveList {
        Text id;
        Text collection_zone_id;
        List<Text> sentence;
        bool is_trigger_enter_dialogue = false;
        bool is_required_relationship = false;
        // Separate from `id` above, which is read from "_id". Both are Text, so the compiler won't
        // notice if they are confused.
        Text objective_id;
        int required_amount = 0;

        void Fields(auto&& field) {
            field("_id", id);
            field("collection_zone_id", collection_zone_id);
            field("sentence", sentence);
            field("is_trigger_enter_dialogue", is_trigger_enter_dialogue);
            field("is_required_relationship", is_required_relationship);
            field("objective_id", objective_id);
            field("required_amount", required_amount);
        }
    };

    struct SubQuestData {
        Text objective_type;
        List<Text> hint;
        int required_level = 0;
        List<ObjectiveList> objectiveLists;

        void Fields(auto&& field) {
            field("objective_type", objective_type);
            field("hint", hint);
            field("required_level", required_level);
            // The keys shift by a level: a quest's sub-quests come under "objective_data", and the
            // objectives within a sub-quest under "objective_list".
            field("objective_list", objectiveLists);
        }
    };

    struct ItemReward {
        Text item_id;
        int itemAmount = 0;

        // The member names serve as the keys here, so renaming `itemAmount` to match the style of
        // its neighbour would change the JSON that is read.
        FIELDS(item_id, itemAmount)
    };

    struct Reward {
        int exp = 0;
        int coin = 0;
        List<ItemReward> item_list;

        FIELDS(exp, coin, item_list)
    };

    struct QuestMasterData {
        Text id;
        Text holder_id;
        // The quest's id apart from the backend's "_id", which is in `id`.
        Text quest_id;
        Text type;
        Text title;
        Text description;
        int recommend_level = 0;
        List<Text> dialog;
        List<SubQuestData> subQuestDatas;
        // This and the next are lists, so a quest can follow several quests and lead to several
        // others.
        List<Text> quest_previous;
        List<Text> quest_next;
        List<Text> chutscene_id;
        int countdown_time = 0;
        bool unlock_quest_with_general_dialog = false;
        Reward reward;

        void Fields(auto&& field) {
            field("_id", id);
            field("npc_holder_id", holder_id);
            field("quest_id", quest_id);
            field("type", type);
            field("title", title);
            field("description", description);
            field("recommend_level", recommend_level);
            field("quest_dialog", dialog);
            field("objective_data", subQuestDatas);
            field("quest_previous", quest_previous);
            field("quest_next", quest_next);
            // The key is spelled differently from the member. The member can be renamed freely,
            // but the key must stay as the backend sends it.
            field("cutscene_id", chutscene_id);
            field("countdown_time", countdown_time);
            field("unlock_quest_with_general_dialog", unlock_quest_with_general_dialog);
            field("reward", reward);
        }
    };

    bool status = false;
    List<QuestMasterData> data;

    FIELDS(status, data)
};
