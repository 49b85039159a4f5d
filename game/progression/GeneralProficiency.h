#pragma once

#include "game/progression/BaseProficiency.h"
#include "game/progression/ProficiencyScriptable.h"

/// Skill at a trade. Each level grants its row of the reward table. Rates are percentages.
class GeneralProficiency : public BaseProficiency {
public:
    /// The rewards gained so far, as the screen lists them: a line for each.
    struct BuffTexts {
        std::string names;
        std::string values;
    };

    Ref<CharacterData> characterData;
    std::shared_ptr<ProficiencyScriptable> _profData;
    FIELDS_WITH_BASE(BaseProficiency, characterData, _profData)

    void SetUpProficiency(Proficiency name, CharacterData& character);
    void Initialized(const ProficiencyStructData& data) override;
    void GainReward() override { GrantRewardsOf(level); }
    void UpdateAPI() override;
    void ReceiveTitle(const Text& title) const;
    virtual BuffTexts GetActivedBuff() const = 0;

private:
    void GrantRewardsOf(int rewardedLevel);
    /// Ignores an effect that is not of this trade.
    virtual void Grant(const ProficiencyRewardData& reward) = 0;
};

class CraftProficiency final : public GeneralProficiency {
public:
    /// The chance of extra items, and the least and most of them.
    float _perfectCraftRate = 0;
    List<int> _itemrange{0, 0};
    FIELDS_WITH_BASE(GeneralProficiency, _perfectCraftRate, _itemrange)

    BuffTexts GetActivedBuff() const override;

private:
    void Grant(const ProficiencyRewardData& reward) override;
};

class PurchaseProficiency final : public GeneralProficiency {
public:
    float _itemDiscountrate = 0;
    List<Text> _unlockItemList = List<Text>::Empty();
    FIELDS_WITH_BASE(GeneralProficiency, _itemDiscountrate, _unlockItemList)

    BuffTexts GetActivedBuff() const override;

private:
    void Grant(const ProficiencyRewardData& reward) override;
};

class MineProficiency final : public GeneralProficiency {
public:
    float _reduceMinningRate = 0;
    float _increaseMinningItemRate = 0;
    FIELDS_WITH_BASE(GeneralProficiency, _reduceMinningRate, _increaseMinningItemRate)

    BuffTexts GetActivedBuff() const override;

private:
    void Grant(const ProficiencyRewardData& reward) override;
};

class CutProficiency final : public GeneralProficiency {
public:
    float _reduceCuttingRate = 0;
    float _increaseCuttingItemRate = 0;
    FIELDS_WITH_BASE(GeneralProficiency, _reduceCuttingRate, _increaseCuttingItemRate)

    BuffTexts GetActivedBuff() const override;

private:
    void Grant(const ProficiencyRewardData& reward) override;
};

class HuntProficiency final : public GeneralProficiency {
public:
    /// The chance of extra items, and the least and most of them.
    float _perfectHuntRate = 0;
    List<int> _itemrange{0, 0};
    FIELDS_WITH_BASE(GeneralProficiency, _perfectHuntRate, _itemrange)

    BuffTexts GetActivedBuff() const override;

private:
    void Grant(const ProficiencyRewardData& reward) override;
};
