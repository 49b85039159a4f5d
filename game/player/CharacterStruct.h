#pragma once

#include "game/combat/WeaponType.h"
#include "game/items/ItemIdentifier.h"
#include "game/progression/Proficiency.h"

class BaseProficiency;
class Quest;
class StatBase;

struct PlayerStuctLevel {
    int level = 0;
    float curXP = 0;
    float xpRequired = 0;
    FIELDS(level, curXP, xpRequired)
};

struct SkillPresetStruct {
    WeaponType preset_name = WeaponType::None;
    /// The skill of slot n stands at n - 1.
    List<Text> skills;
    FIELDS(preset_name, skills)
};

struct CharacterSkillStruct {
    List<Text> _unlockedSkill;
    List<SkillPresetStruct> _preset;
    FIELDS(_unlockedSkill, _preset)
};

struct CharacterQuestStruct {
    List<Text> completedQuest;
    List<std::shared_ptr<Quest>> quests;
    FIELDS(completedQuest, quests)
};

/// The whole character, as the server hands it to its owner on entering the world.
struct CharacterStruct {
    Text _characterName;
    int _coin = 0;
    int _preset = 0;
    float _weight = 0;
    List<std::shared_ptr<StatBase>> _characterStats;
    List<ItemPtr> _characterItems;
    /// One place for each equipment slot, null where it is free.
    List<ItemPtr> _characterEquipment;
    Proficiency _currentProf = Proficiency::Hand;
    List<Text> _characterSkills;
    PlayerStuctLevel _characterLevel;
    CharacterSkillStruct _characterSkillStruct;
    List<std::shared_ptr<BaseProficiency>> _characterProficiencies;
    CharacterQuestStruct _characterQuest;

    FIELDS(_characterName, _coin, _preset, _weight, _characterStats, _characterItems, _characterEquipment, _currentProf,
           _characterSkills, _characterLevel, _characterSkillStruct, _characterProficiencies, _characterQuest)
};
