#pragma once

#include "game/progression/Proficiency.h"
#include "game/progression/StatStruct.h"

/// A node that is bought once and teaches a skill.
struct SpecialReward {
    /// Both hold the id of the skill, which is also the node's.
    Text rewardID;
    Text skillName;
    Text title;
    List<StatStruct> Status;
    FIELDS(rewardID, skillName, title, Status)
};

/// One tier: a normal node of several levels, and the special nodes that filling it opens.
struct CombatProficiencyRewards {
    int nodeTier = 0;
    int maxNode = 0;
    /// What each level of the normal node adds.
    List<StatStruct> statusRewards;
    List<SpecialReward> specialRewards;
    FIELDS(nodeTier, maxNode, statusRewards, specialRewards)

    const SpecialReward* FindSpecial(std::string_view rewardID) const;
};

/// The tier tree of a combat proficiency.
class ProficiencyCombatScriptable : public Asset {
public:
    Proficiency ProfName = Proficiency::Hand;
    List<CombatProficiencyRewards> CombatProfRewardDatas;
    FIELDS(ProfName, CombatProfRewardDatas)

    /// An empty row, of tier 0, if there is no such tier.
    CombatProficiencyRewards GetCurrentReward(int tier) const;
    /// Finds the tier that holds a special node.
    bool tryGetProficiencyDataBySkillID(std::string_view skillId, CombatProficiencyRewards& returnvalue) const;

    void CheckContent() override;
};
