#pragma once

#include "game/progression/BaseProficiency.h"
#include "game/progression/ProficiencyCombatScriptable.h"

enum class ProficiencynodeType { normal, special };

/// Skill with one kind of weapon. Each level gives a point, and points buy the nodes of a tier tree.
class CombatProficiency : public BaseProficiency {
public:
    static constexpr int NormalNodeCost = 1;
    static constexpr int SpecialNodeCost = 5;

    Ref<CharacterData> characterData;
    std::shared_ptr<ProficiencyCombatScriptable> _profData;
    /// The tier that is being filled, and the levels bought of its normal node.
    int currentTier = 1;
    int currentNodelevel = 0;
    int currentPoint = 0;
    int usedPoint = 0;
    /// The bonus of all bought nodes, in the order in which each stat was first gained.
    List<StatStruct> currentStatus = List<StatStruct>::Empty();
    List<Text> specialNodeCollection = List<Text>::Empty();
    FIELDS_WITH_BASE(BaseProficiency, characterData, _profData, currentTier, currentNodelevel, currentPoint, usedPoint,
                     currentStatus, specialNodeCollection)

    void SetUpProficiency(Proficiency name, CharacterData& character);
    void Initialized(const ProficiencyStructData& data) override;
    void GainReward() override { ++currentPoint; }
    void UpdateAPI() override;
    void ApplyStat(const std::vector<StatStruct>& collection, int multiplyer);

    /// Whether the tier's normal node is full, which opens its special nodes.
    bool IsTierOpen(const CombatProficiencyRewards& tier) const;
    bool HasSpecialNode(std::string_view nodeId) const;
    bool CanBuyNormalNode(const CombatProficiencyRewards& tier) const;
    bool CanBuySpecialNode(const CombatProficiencyRewards& tier, std::string_view nodeId) const;

    // What a purchase does to the record, once the backend has stored it.
    void UpgradeNormalNode(const CombatProficiencyRewards& tier);
    void UpgradeSpecialNode(const CombatProficiencyRewards& tier, const SpecialReward& reward);

private:
    void InitializedCurrentStatGained();
};
