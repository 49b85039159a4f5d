#pragma once

#include "game/core/Engine.h"
#include "game/progression/Proficiency.h"

enum class ProficiencyEffect {
    Title,
    Craft_extra_item_range,
    Get_extra_craft_items,
    Shop_item_discount,
    UnlockItem,
    Reduce_mine_time,
    Increase_mined_items,
    Reduce_cutting_time,
    Increase_cutted_woods,
    Hunt_extra_item_range,
    Get_extra_hunt_items
};

struct ProficiencyRewardData {
    ProficiencyEffect effectName = ProficiencyEffect::Title;
    /// By the effect: a number, a range "a-b", an item id or a title.
    Text value;
    FIELDS(effectName, value)

    // These two throw if the value is not of that form.
    float AsNumber() const;
    std::pair<int, int> AsRange() const;
};

struct ProficiencyRewards {
    /// The row holds for the levels below this that no earlier row covers.
    int levelRange = 0;
    List<ProficiencyRewardData> rewards;
    FIELDS(levelRange, rewards)
};

/// What each level of a general proficiency grants.
class ProficiencyScriptable : public Asset {
public:
    Proficiency profName = Proficiency::Hand;
    List<ProficiencyRewards> rewardDatas;
    FIELDS(profName, rewardDatas)

    /// Nothing for a level beyond the last row.
    List<ProficiencyRewardData> GetCurrentReward(int level) const;

    void CheckContent() override;
};
