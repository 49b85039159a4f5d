#pragma once

#include "game/core/Engine.h"

class SkillScriptable;

/// The numbers of a companion. Its bond level takes the place of a level.
class NPCScriptable : public Asset {
public:
    Text ID, Name;
    int bond_level = 1;
    float base_max_hp = 0, max_hp_per_level = 0, hp_regen_rate = 0;
    float base_atk = 0, atk_per_level = 0;
    float time_between_attack = 1.5f;
    int basic_attack_sound = 0;
    float base_def = 0, def_per_level = 0;
    /// In per cent.
    int dodge_chance = 100;
    float poise = 15;
    float turn_speed = 180;
    float walk_speed = 0, run_speed = 0;
    List<std::shared_ptr<SkillScriptable>> bonus_status;
    FIELDS(ID, Name, bond_level, base_max_hp, max_hp_per_level, hp_regen_rate, base_atk, atk_per_level,
           time_between_attack, basic_attack_sound, base_def, def_per_level, dodge_chance, poise, turn_speed,
           walk_speed, run_speed, bonus_status)
};
