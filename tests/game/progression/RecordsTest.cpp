/*
 * Checks progression records built directly in memory, with no player joined: the bytes they
 * serialize to, how a stat adds up its layers, what levels cost, and which rewards loading
 * restores. The tests share no records. Expected values are written out as literals, so a changed
 * field order, formula or reward rule shows up as a mismatch. Records that replay rewards are
 * given their reward table first and then go through Initialized.
 */
#include <fmt/ranges.h>

#include "game/combat/HitTargets.h"
#include "game/combat/SkillScriptable.h"
#include "game/player/CharacterData.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/StatBase.h"
#include "game/progression/server/ServerLevel.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Hex.h"

namespace {

using ProgressionRecords = EngineTest;

// Returns the base pointer, so Hex is handed the same static type for a derived and a primary
// stat.
template <class Class>
StatPtr StatNamed(Stat name) {
    auto stat = std::make_shared<Class>();
    stat->_statName = name;
    return stat;
}

TEST_F(ProgressionRecords, HaveTheirAgreedBytes) {
    const std::string layers = fmt::format(" {}", fmt::join(std::vector<std::string>(32, "00"), " "));
    const ProficiencyPtr misnamed = std::make_shared<CombatProficiency>();
    misnamed->profName = Proficiency::Crafting;
    const ProficiencyPtr hunting = std::make_shared<HuntProficiency>();
    hunting->profName = Proficiency::Hunting;

    const std::pair<std::string, std::string> cases[] = {
        {Hex(StatNamed<DerivedStat>(Stat::MAX_HP)), "0C 00 0C" + layers},
        {Hex(StatNamed<PrimaryStat>(Stat::STR)), "00 00 01 00" + layers},
        {Hex(misnamed), "08 01"},
        {Hex(hunting), "10 00 00 00 00 00 04 00 00 FF FF 00 01 10 02 00 00 00 00 00 00 00 00"},
        {Hex(List<ProficiencyRewards>{{10, {{ProficiencyEffect::Shop_item_discount, "5"}}}}), "02 14 02 06 02 35"},
        {Hex(HitTargets{Element::FIRE, {"m1"}}), "06 02 04 6D 31"},
        {Hex(DamagedStruct{.targetId = "", .IsMiss = true, .color = Color::Red}), "00 00 00 00 00 00 01 64 00 00 64"},
        {Hex(SkillDamageModifier{.element = Element::FIRE}), "00 00 00 00 00 00 00 00 00 01 06"},
    };
    for (const auto& [bytes, agreed] : cases)
        EXPECT_EQ(bytes, agreed);
}

TEST_F(ProgressionRecords, BothPercentageLayersRaiseTheWholeFlatSum) {
    DerivedStat stat;
    int changes = 0;
    stat.OnValueChange.Add([&] { ++changes; });
    // The index in this list is the StatType, so the order matters. The expected 115 fits a flat
    // sum of 100 raised by 5 and 10 percent added together; applied one after the other they would
    // give 115.5. The 999 in the last layer stays out of the total but still raises the change
    // event, hence 9 changes.
    const float amounts[] = {40, 30, 10, 5, 5, 5, 10, 10, 999};
    for (int layer = 0; const float amount : amounts)
        stat.UpdateValue(static_cast<StatType>(layer++), amount);
    EXPECT_FLOAT_EQ(stat.FinalValue(), 115);
    EXPECT_EQ(changes, 9);
}

TEST_F(ProgressionRecords, ExperienceCurves) {
    const auto levels = Object::Create("Levels")->AddComponent<ServerLevel>();
    levels->ServerPrecalculateXp();
    for (const auto& [level, needed] : {std::pair{1, 124}, {2, 262}, {7, 1200}, {14, 3606}, {24, 11730}, {25, 13074}})
        EXPECT_EQ(levels->GetExp(level), needed) << level;

    BaseProficiency record;
    for (const auto& [level, needed] : {std::pair{1, 40}, {2, 82}, {10, 520}, {25, 2104}, {50, 10398}}) {
        record.level = level;
        EXPECT_EQ(record.GetExp(), needed) << level;
    }
    // Levels 1 and 2 cost 40 and 82. A gain of 121 pays the 40 and leaves 81, one short of level
    // 3; 122 pays both exactly. A loss at zero changes nothing.
    for (const auto& [gain, level, left] : {std::tuple{-5, 1, 0}, {40, 2, 0}, {121, 2, 81}, {122, 3, 0}}) {
        // Resets the record, which the loop above left at level 50 and which each gain changes
        // again.
        record.Initialized({});
        record.GainExp(float(gain));
        EXPECT_EQ(std::pair(record.level, record.currentExp), std::pair(level, float(left))) << gain;
    }
}

TEST_F(ProgressionRecords, LoadingReplaysTheRewardsEarned) {
    using enum ProficiencyEffect;
    const auto trade = std::make_shared<ProficiencyScriptable>();
    trade->rewardDatas = {{3, {{Shop_item_discount, "1"}, {Craft_extra_item_range, "2-2"}}},
                          {10, {{Shop_item_discount, "2"}, {Craft_extra_item_range, "1-3"}}}};
    PurchaseProficiency purchase;
    CraftProficiency craft;
    purchase._profData = craft._profData = trade;
    purchase.Initialized({.level = 4});
    craft.Initialized({.level = 40});
    EXPECT_EQ(purchase.GetActivedBuff().values, "5%");
    EXPECT_EQ(craft.GetActivedBuff().values, "0%\n2 - 3 pcs.");

    CombatProficiency sword;
    sword._profData = std::make_shared<ProficiencyCombatScriptable>();
    sword._profData->CombatProfRewardDatas = {{1, 5, {{Stat::PATK, 1}}, {{"A", "A", "", {{Stat::STR, 3}}}}},
                                              {2, 5, {{Stat::PATK, 10}}, {}}};
    // The finished first tier gives 5 x 1 PATK and two steps into the second give 2 x 10, together
    // 25. The STR 3 comes from the unlocked node A.
    sword.Initialized({.used_point = 12, .currentTier = 2, .nodeLevel = 2, .unlocked_node = {"A"}});
    EXPECT_THAT(sword.currentStatus, testing::ElementsAre(StatStruct{Stat::PATK, 25}, StatStruct{Stat::STR, 3}));
}

}  // namespace
