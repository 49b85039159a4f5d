#pragma once

#include "game/combat/Element.h"
#include "game/core/Engine.h"

namespace engine {
class BehaviourTreeAsset;
}

enum class MonsterType { Boss, MiniBoss, AggressiveMob, PassiveMob, ActiveAnimal, PassiveAnimal };

/// One line of a monster's loot table.
struct ItemdataClass {
    /// Stands for coins wherever an item id may.
    static constexpr std::string_view Coin = "Coin";

    std::string itemId;
    /// Draws the id from `poolItemIds` instead.
    bool dropInPool = false;
    std::vector<std::string> poolItemIds;
    int min_amonut = 1;
    int max_amonut = 1;
    /// In whole per cent.
    int dropChance = 100;
    FIELDS(itemId, dropInPool, poolItemIds, min_amonut, max_amonut, dropChance)

    bool RollChance() const;
    int RollAmount() const;
};

/// The numbers of one kind of monster. Most are a base and a step for each level.
class MonsterScriptable : public Asset {
public:
    bool ServerOnly = false;
    /// Begins each monster's unique name, and is what hunting quests count.
    std::string ID;
    std::string Name;
    int min_level = 0, max_level = 0;
    /// Written `monsterType` in content, where `type` names the asset's class.
    MonsterType type = MonsterType::Boss;
    std::vector<Element> elements, strong_elements, weak_elements;
    float base_max_hp = 0, max_hp_per_level = 0;
    float rage_threshold = 0;
    float hp_regen_rate = 0;
    float stamina = 0, stamina_regen_rate = 0;
    float base_atk = 0, atk_per_level = 0;
    float time_between_attack = 1.5f;
    float atk_range = 1;
    int basic_attack_sound = 0;
    float base_acc = 0, acc_per_level = 0;
    float base_def = 0, def_per_level = 0;
    float base_element_res = 0, element_res_per_Level = 0;
    float base_eva = 0, eva_per_level = 0, eva_scaling = 0;
    float poise = 15;
    float turn_speed = 180;
    float walk_speed = 0, run_speed = 0;
    float rest_time = 0, respawn_time = 0;
    float exp_drop = 0;
    std::vector<ItemdataClass> items_pool;
    float scan_distance = 15;
    LayerMask targetLayer, obstacleLayer;
    std::shared_ptr<const BehaviourTreeAsset> tree;
    LayerMask walkableLayer;

    void Fields(auto&& field) {
        field("monsterType", type);
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, ServerOnly, ID, Name, min_level, max_level, elements, strong_elements,
                        weak_elements, base_max_hp, max_hp_per_level, rage_threshold, hp_regen_rate, stamina,
                        stamina_regen_rate, base_atk, atk_per_level, time_between_attack, atk_range, basic_attack_sound,
                        base_acc, acc_per_level, base_def, def_per_level, base_element_res, element_res_per_Level,
                        base_eva, eva_per_level, eva_scaling, poise, turn_speed, walk_speed, run_speed, rest_time,
                        respawn_time, exp_drop, items_pool, scan_distance, targetLayer, obstacleLayer, tree,
                        walkableLayer)
    }

    /// From `min_level` to `max_level`, both included.
    int RollLevel() const;

    void CheckContent() override;
};
