/*
 * Searches the tier tree of a combat proficiency and checks its content. Both tier searches report
 * a miss with an empty row of tier 0, which cannot be mistaken for a real tier in content that has
 * passed CheckContent, where numbering starts at 1.
 */
#include "game/progression/ProficiencyCombatScriptable.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(ProficiencyCombatScriptable);

const SpecialReward* CombatProficiencyRewards::FindSpecial(std::string_view rewardID) const {
    const auto found =
        std::ranges::find_if(specialRewards, [&](const auto& each) { return each.rewardID == rewardID; });
    // The pointer leads into specialRewards, so it must not be kept longer than that list.
    return found == specialRewards.end() ? nullptr : &*found;
}

CombatProficiencyRewards ProficiencyCombatScriptable::GetCurrentReward(int tier) const {
    const auto row = std::ranges::find(CombatProfRewardDatas, tier, &CombatProficiencyRewards::nodeTier);
    return row == CombatProfRewardDatas.end() ? CombatProficiencyRewards{} : *row;
}

bool ProficiencyCombatScriptable::tryGetProficiencyDataBySkillID(std::string_view skillId,
                                                                 CombatProficiencyRewards& returnvalue) const {
    // FindSpecial serves as the test: a non-null pointer picks the tier.
    const auto row =
        std::ranges::find_if(CombatProfRewardDatas, [&](const auto& tier) { return tier.FindSpecial(skillId); });
    returnvalue = row == CombatProfRewardDatas.end() ? CombatProficiencyRewards{} : *row;
    return returnvalue.nodeTier != 0;
}

void ProficiencyCombatScriptable::CheckContent() {
    int expectedTier = 1;
    for (const CombatProficiencyRewards& tier : CombatProfRewardDatas) {
        // The counter advances with each row, so tiers 1, 2, 4 fail at the third row, where 3 is
        // expected.
        if (tier.nodeTier != expectedTier++ || tier.maxNode < 1)
            throw std::invalid_argument("the tiers must be numbered from 1, and each needs a maxNode");
        for (const SpecialReward& special : tier.specialRewards)
            if (special.rewardID != special.skillName)
                throw std::invalid_argument("rewardID and skillName must both be the skill's id: " + special.rewardID);
    }
}
