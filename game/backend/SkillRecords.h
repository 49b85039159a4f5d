/*
 * Describes skills and skill presets as JSON records for the backend. Unlocking and saving send
 * records that name the character, and loading returns lists of skills or presets beside a status
 * flag. Several members travel under other keys than their own names, so those structs spell out
 * their keys, and renaming a member there leaves the JSON unchanged.
 */
#pragma once

#include "game/backend/JSONResponse.h"

struct JSONUnlockSkill {
    Text character_id;
    std::vector<Text> skill_unlocked;  ///< Master ids.

    FIELDS(character_id, skill_unlocked)
};

struct SkillSlot {
    int slot = 0;
    Text skill_id;  ///< The master id.

    FIELDS(slot, skill_id)
};

struct JSONCreatePresetSkill {
    Text character_id;
    Text main_skill;
    std::vector<SkillSlot> skill_list;

    void Fields(auto&& field) {
        field("character_id", character_id);
        field("skill_master_id", main_skill);
        field("preset_skill", skill_list);
    }
};

// Differs from the create record by `preset_skill_id`, which names the existing preset to change.
struct JSONUpdatePresetSkill {
    Text character_id;
    Text preset_skill_id;
    Text main_skill;
    std::vector<SkillSlot> skill_list;

    void Fields(auto&& field) {
        field("character_id", character_id);
        field("preset_skill_id", preset_skill_id);
        field("skill_master_id", main_skill);
        field("preset_skill", skill_list);
    }
};

/// An unlocked skill, or one slot of a loaded preset.
struct SkillData {
    static constexpr bool HasNullFlag = true;

    Text skill_id;  ///< The id in the game, or "Main" for a weapon type's entry.
    Text skill_master_id;
    Text skill_name;
    int slot = 0;

    // The keys do not follow the members: the in-game id is read from `skill_type`, and `_id` is
    // the skill's master id.
    void Fields(auto&& field) {
        field("skill_type", skill_id);
        field("_id", skill_master_id);
        field("name", skill_name);
        field("slot", slot);
    }
};

struct PresetSkillData {
    static constexpr bool HasNullFlag = true;

    Text skill_preset_id;
    Text skill_master_id;  ///< Of the weapon type's main entry.
    bool is_active = false;
    List<SkillData> skill_list;

    // Here `_id` is the preset's own id, unlike in `SkillData`; the weapon type's entry comes
    // under `skill_master_id`.
    void Fields(auto&& field) {
        field("_id", skill_preset_id);
        field("skill_master_id", skill_master_id);
        field("is_active", is_active);
        field("preset_skill", skill_list);
    }
};

struct JSONLoadSkill {
    bool status = false;
    List<SkillData> skill_list;

    void Fields(auto&& field) {
        field("status", status);
        field("data", skill_list);
    }
};

struct JSONLoadPresetSkill {
    bool status = false;
    List<PresetSkillData> preset_list;

    void Fields(auto&& field) {
        field("status", status);
        field("data", preset_list);
    }
};

/// The presets that the save on leave sends.
struct SkillUpdateData {
    std::vector<JSONCreatePresetSkill> createPreset;
    std::vector<JSONUpdatePresetSkill> updatePreset;
};
