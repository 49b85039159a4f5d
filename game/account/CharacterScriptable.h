#pragma once

#include <optional>

#include "engine/netcode/Connection.h"
#include "game/account/Gender.h"
#include "game/backend/CharacterRecords.h"
#include "game/backend/InventoryRecords.h"
#include "game/backend/ProficiencyRecords.h"
#include "game/backend/SkillRecords.h"

struct CharacterAttribute {
    static constexpr bool HasNullFlag = true;

    float HP = 0;
    float MAX_HP = 0;
    float MP = 0;
    float MP_REGEN = 0;
    float MAX_MP = 0;
    int STA = 0;
    int MAX_STA = 0;

    FIELDS(HP, MAX_HP, MP, MP_REGEN, MAX_MP, STA, MAX_STA)
};

struct CharacterStatistic {
    static constexpr bool HasNullFlag = true;

    int total_used_point = 0;
    /// Points free to spend.
    int point = 0;
    int STR = 0;
    int AGI = 0;
    int VIT = 0;
    int INT = 0;
    int DEX = 0;
    int LUK = 0;

    FIELDS(total_used_point, point, STR, AGI, VIT, INT, DEX, LUK)
};

struct CharacterProficiency {
    static constexpr bool HasNullFlag = true;

    List<JSONLoadAllProficiency::ProficiencyData> proficiencies_data;

    FIELDS(proficiencies_data)
};

/// The rows that the backend is known to hold.
struct CharacterInventory {
    static constexpr bool HasNullFlag = true;

    List<JSONItem> item_list;

    FIELDS(item_list)
};

struct CharacterSkill {
    static constexpr bool HasNullFlag = true;

    List<SkillData> unlocked_skill;
    List<PresetSkillData> preset_skill;

    FIELDS(unlocked_skill, preset_skill)

    bool Contains(std::string_view skillName) const {
        return std::ranges::any_of(unlocked_skill,
                                   [&](const SkillData& skill) { return skill.skill_name == skillName; });
    }
};

/// Carried on the wire but never filled: friends are loaded by the friend service.
struct CharacterFriend {
    static constexpr bool HasNullFlag = true;

    List<Text> friendList;
    List<Text> friendRecieve;
    List<Text> friendRequest;

    FIELDS(friendList, friendRecieve, friendRequest)
};

/// Carried on the wire but never filled: quests are loaded by the quest service.
struct CharacterQuestID {
    List<Text> currentQuest;
    List<Text> completeQuest;

    FIELDS(currentQuest, completeQuest)
};

/// A whole character as loaded from the backend. The server caches it until the save on leave has ended.
/// Its parts may arrive null, and are then kept null; the server's own copy has every part but `quest`.
class CharacterScriptable {
public:
    Connection connection;
    Text token;
    Text account_id;
    Text character_id;
    Text character_name;
    int character_slot = 0;
    int farming_point = 0;
    int level = 0;
    float exp = 0;
    Gender gender = Gender::Male;
    AppearanceList appearance = EmptyAppearance();
    std::optional<JSONCharacterEquipment> equipment = JSONCharacterEquipment{};
    std::optional<CharacterAttribute> attribute = CharacterAttribute{};
    std::optional<CharacterStatistic> statistic = CharacterStatistic{};
    std::optional<CharacterProficiency> proficiency = CharacterProficiency{};
    std::optional<JSONCharacterLocation> location = JSONCharacterLocation{};
    List<Text> teleport_list = List<Text>::Empty();
    std::optional<CharacterInventory> inventory = CharacterInventory{};
    std::optional<CharacterSkill> skill = CharacterSkill{};
    std::optional<CharacterFriend> friend_ = CharacterFriend{};
    std::optional<CharacterQuestID> quest;
    /// Set while the save on leave runs.
    bool isDisconnecting = false;

    FIELDS(connection, token, account_id, character_id, character_name, character_slot, farming_point, level, exp,
           gender, appearance, equipment, attribute, statistic, proficiency, location, teleport_list, inventory, skill,
           friend_, quest, isDisconnecting)
};
