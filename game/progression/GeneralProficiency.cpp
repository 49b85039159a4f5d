/*
 * Turns the levels of a trade into rewards and words their totals for the screen. A level-up
 * grants the row of the new level, while loading replays the rows of all levels reached, and both
 * go through GrantRewardsOf. Titles go to the character, and other effects go to the trade's own
 * Grant, where rates add up and item ranges only widen upwards.
 */
#include "game/progression/GeneralProficiency.h"

#include "engine/base/NumberFormat.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/CharacterData.h"

namespace {

using enum ProficiencyEffect;

std::string Percent(float rate) {
    return FormatNumber(rate) + "%";
}

// Each end keeps the greater value, so the order of rewards does not matter: {1, 2} met by 1 to 4
// becomes {1, 4}. The range must already hold two entries, as at() throws otherwise.
void WidenRange(List<int>& range, const ProficiencyRewardData& reward) {
    const auto [least, most] = reward.AsRange();
    range = {std::max(range.at(0), least), std::max(range.at(1), most)};
}

std::string ExtraItemsText(float rate, const List<int>& range) {
    // A range starts at {0, 0}, so the text stays "0" until a range reward is granted, even if the
    // rate is already above zero.
    if (range.size() < 2 || range[0] <= 0)
        return "0";
    return fmt::format("{}\n{} - {} pcs.", Percent(rate), range[0], range[1]);
}

}  // namespace

void GeneralProficiency::SetUpProficiency(Proficiency name, CharacterData& character) {
    StartAtLevelOne(name);
    characterData = character;
    _profData = MasterData().GetProficiencyReward(name);
}

void GeneralProficiency::Initialized(const ProficiencyStructData& data) {
    BaseProficiency::Initialized(data);
    // Level 1 is where a record starts and has no level-up, so a stored level 3 replays rows 2 and
    // 3. Grants add to what is held, so this expects a newly set up record.
    for (int reached = 2; reached <= level; ++reached)
        GrantRewardsOf(reached);
}

void GeneralProficiency::UpdateAPI() {
    StoreLevel(*characterData);
}

void GeneralProficiency::ReceiveTitle(const Text& title) const {
    characterData->ServerReceiveTitle(title);
}

void GeneralProficiency::GrantRewardsOf(int rewardedLevel) {
    // Without a reward table the level still rises, but nothing is granted.
    if (!_profData)
        return;
    for (const ProficiencyRewardData& reward : _profData->GetCurrentReward(rewardedLevel)) {
        // Handled here for all trades, because a title belongs to the character and not to the
        // record. Loading hands over the titles of past levels again.
        if (reward.effectName == Title)
            ReceiveTitle(reward.value);
        else
            Grant(reward);
    }
}

void CraftProficiency::Grant(const ProficiencyRewardData& reward) {
    if (reward.effectName == Get_extra_craft_items)
        _perfectCraftRate += reward.AsNumber();
    else if (reward.effectName == Craft_extra_item_range)
        WidenRange(_itemrange, reward);
}

GeneralProficiency::BuffTexts CraftProficiency::GetActivedBuff() const {
    return {"Get extra craft items\nExtra item range", ExtraItemsText(_perfectCraftRate, _itemrange)};
}

void PurchaseProficiency::Grant(const ProficiencyRewardData& reward) {
    if (reward.effectName == Shop_item_discount)
        _itemDiscountrate += reward.AsNumber();
    else if (reward.effectName == UnlockItem)
        _unlockItemList.push_back(reward.value);
}

GeneralProficiency::BuffTexts PurchaseProficiency::GetActivedBuff() const {
    // The unlocked items are not listed; only the discount is shown.
    return {"Shop item discount", Percent(_itemDiscountrate)};
}

void MineProficiency::Grant(const ProficiencyRewardData& reward) {
    if (reward.effectName == Reduce_mine_time)
        _reduceMinningRate += reward.AsNumber();
    else if (reward.effectName == Increase_mined_items)
        _increaseMinningItemRate += reward.AsNumber();
}

GeneralProficiency::BuffTexts MineProficiency::GetActivedBuff() const {
    // The values must keep the order of the names, since the two texts are matched line by line.
    return {"Reduce mine time\nIncrease mined items",
            Percent(_reduceMinningRate) + "\n" + Percent(_increaseMinningItemRate)};
}

void CutProficiency::Grant(const ProficiencyRewardData& reward) {
    if (reward.effectName == Reduce_cutting_time)
        _reduceCuttingRate += reward.AsNumber();
    else if (reward.effectName == Increase_cutted_woods)
        _increaseCuttingItemRate += reward.AsNumber();
}

GeneralProficiency::BuffTexts CutProficiency::GetActivedBuff() const {
    return {"Reduce cut time\nIncrease cutted woods",
            Percent(_reduceCuttingRate) + "\n" + Percent(_increaseCuttingItemRate)};
}

void HuntProficiency::Grant(const ProficiencyRewardData& reward) {
    if (reward.effectName == Get_extra_hunt_items)
        _perfectHuntRate += reward.AsNumber();
    else if (reward.effectName == Hunt_extra_item_range)
        WidenRange(_itemrange, reward);
}

GeneralProficiency::BuffTexts HuntProficiency::GetActivedBuff() const {
    return {"Get extra hunt items\nHunt extra item range", ExtraItemsText(_perfectHuntRate, _itemrange)};
}
