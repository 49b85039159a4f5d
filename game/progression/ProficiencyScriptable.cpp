/*
 * Picks the rewards of a general proficiency by level and turns their text values into numbers or
 * ranges. CheckContent runs the same parsers over the content, so a malformed value throws there
 * and not first when a reward is applied.
 */
#include "game/progression/ProficiencyScriptable.h"

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"

REGISTER_ASSET(ProficiencyScriptable);

namespace {

template <class Number>
Number Require(std::string_view text) {
    // Trimming lets a range be written with spaces, such as "1 - 3".
    const auto number = ParseNumber<Number>(Trim(text));
    if (!number)
        throw std::invalid_argument(fmt::format("the reward value \"{}\" is not a number", text));
    return *number;
}

}  // namespace

float ProficiencyRewardData::AsNumber() const {
    return Require<float>(value);
}

std::pair<int, int> ProficiencyRewardData::AsRange() const {
    const std::vector<std::string> ends = Split(value, '-');
    if (ends.size() != 2)
        throw std::invalid_argument(fmt::format("the reward value \"{}\" is not a range such as 1-3", value.c_str()));
    return {Require<int>(ends[0]), Require<int>(ends[1])};
}

List<ProficiencyRewardData> ProficiencyScriptable::GetCurrentReward(int level) const {
    // The bound is exclusive: with rows of levelRange 5 and 10, level 4 takes the first, level 5
    // the second, and level 10 gets nothing.
    const auto row = std::ranges::find_if(rewardDatas, [&](const auto& each) { return each.levelRange > level; });
    return row == rewardDatas.end() ? nullptr : row->rewards;
}

void ProficiencyScriptable::CheckContent() {
    using enum ProficiencyEffect;
    // The search above stops at the first row that fits, so a row of 10 placed before one of 5
    // would hide it.
    if (!std::ranges::is_sorted(rewardDatas, {}, &ProficiencyRewards::levelRange))
        throw std::invalid_argument("the rows must be in rising order of levelRange");
    for (const ProficiencyRewards& row : rewardDatas) {
        for (const ProficiencyRewardData& reward : row.rewards) {
            // The parsed results are discarded; the calls are made for their exceptions.
            if (reward.effectName == Craft_extra_item_range || reward.effectName == Hunt_extra_item_range)
                reward.AsRange();
            else if (reward.effectName != Title && reward.effectName != UnlockItem)
                reward.AsNumber();
        }
    }
}
