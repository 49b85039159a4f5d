/*
 * Spends the points earned by levelling on a tree of tiers, each with a normal node bought level
 * by level and special nodes that open once it is full. The CanBuy methods only answer, and the
 * Upgrade methods take the points without asking again, so a caller must check first. Purchases
 * add their bonus to currentStatus, which loading rebuilds from the points used.
 */
#include "game/progression/CombatProficiency.h"

#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/CharacterData.h"

void CombatProficiency::SetUpProficiency(Proficiency name, CharacterData& character) {
    StartAtLevelOne(name);
    characterData = character;
    _profData = MasterData().GetCombatProficiencyReward(name);
}

void CombatProficiency::Initialized(const ProficiencyStructData& data) {
    BaseProficiency::Initialized(data);
    currentPoint = data.point;
    usedPoint = data.used_point;
    currentNodelevel = data.nodeLevel;
    currentTier = data.currentTier;
    specialNodeCollection = data.unlocked_node;
    LogInfo(
        "Load profi {}\n  currentExp = {}\n  currentPoint = {}\n  usedPoint = {}\n  currentNodelevel = {}"
        "\n  currentTier = {}",
        EnumName(profName), currentExp, currentPoint, usedPoint, currentNodelevel, currentTier);
    InitializedCurrentStatGained();
}

void CombatProficiency::InitializedCurrentStatGained() {
    // Emptied first, so that loading a record again does not count its bonuses twice.
    currentStatus = List<StatStruct>::Empty();
    // What special nodes cost is taken off first, which leaves the normal levels. With 12 points
    // used and one special node, 7 remain: a first tier of 5 levels takes 5 and the second tier
    // takes 2.
    int remaining = usedPoint - SpecialNodeCost * static_cast<int>(specialNodeCollection.size());
    for (int number = 1; _profData && remaining > 0 && number <= currentTier; ++number) {
        const CombatProficiencyRewards tier = _profData->GetCurrentReward(number);
        const int levels = std::min(tier.maxNode, remaining);
        ApplyStat(tier.statusRewards, levels);
        for (const Text& nodeId : specialNodeCollection)
            if (const SpecialReward* reward = tier.FindSpecial(nodeId))
                ApplyStat(reward->Status, 1);
        remaining -= levels;
    }
}

void CombatProficiency::UpdateAPI() {
    StoreLevel(*characterData);
}

void CombatProficiency::ApplyStat(const std::vector<StatStruct>& collection, int multiplyer) {
    for (const auto& [stat, value] : collection) {
        const float gain = value * float(multiplyer);
        // A stat already held is added to, so each stat keeps one entry and its first place in the
        // list.
        if (const auto held = std::ranges::find(currentStatus, stat, &StatStruct::statName);
            held != currentStatus.end())
            held->value += gain;
        else
            currentStatus.push_back({stat, gain});
    }
}

bool CombatProficiency::IsTierOpen(const CombatProficiencyRewards& tier) const {
    // currentNodelevel counts for the current tier alone, so earlier tiers are open without
    // looking at it.
    return tier.nodeTier < currentTier || (tier.nodeTier == currentTier && currentNodelevel >= tier.maxNode);
}

bool CombatProficiency::HasSpecialNode(std::string_view nodeId) const {
    return std::ranges::any_of(specialNodeCollection, [&](const Text& held) { return held == nodeId; });
}

bool CombatProficiency::CanBuyNormalNode(const CombatProficiencyRewards& tier) const {
    return tier.nodeTier == currentTier && currentNodelevel < tier.maxNode && currentPoint >= NormalNodeCost;
}

bool CombatProficiency::CanBuySpecialNode(const CombatProficiencyRewards& tier, std::string_view nodeId) const {
    return IsTierOpen(tier) && !HasSpecialNode(nodeId) && currentPoint >= SpecialNodeCost;
}

void CombatProficiency::UpgradeNormalNode(const CombatProficiencyRewards& tier) {
    ++currentNodelevel;
    currentPoint -= NormalNodeCost;
    usedPoint += NormalNodeCost;
    ApplyStat(tier.statusRewards, 1);
}

void CombatProficiency::UpgradeSpecialNode(const CombatProficiencyRewards& tier, const SpecialReward& reward) {
    currentPoint -= SpecialNodeCost;
    usedPoint += SpecialNodeCost;
    specialNodeCollection.push_back(reward.rewardID);
    // The first special node bought in the current tier starts the next one, whose normal levels
    // count from 0. One bought later from an earlier tier leaves the tier and its count as they
    // are.
    if (tier.nodeTier >= currentTier) {
        ++currentTier;
        currentNodelevel = 0;
    }
    ApplyStat(reward.Status, 1);
}
