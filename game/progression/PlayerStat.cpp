/*
 * Gives access to a player's numbers from two places: health, mana and their maxima are read and
 * written in the character record, while every other look-up goes to the stat table. The
 * subscriptions join the two, since each update of the maximum health or mana stat copies its
 * final value into the record. The table must therefore hold those stats before either subscribe
 * method is called, as the look-up throws otherwise.
 */
#include "game/progression/PlayerStat.h"

#include "game/items/client/InventoryManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"

PlayerStat::PlayerStat(Ref<PlayerComponents> player) : Player(player) {}

Connection PlayerStat::Owner() const {
    return Player->Owner();
}

float PlayerStat::HP() const {
    return Player->CharacterData->HP;
}

float PlayerStat::MP() const {
    return Player->CharacterData->MP;
}

float PlayerStat::MAX_HP() const {
    return Player->CharacterData->MAX_HP;
}

float PlayerStat::MAX_MP() const {
    return Player->CharacterData->MAX_MP;
}

void PlayerStat::SetHP(float value) {
    Player->CharacterData->HP = value;
}

void PlayerStat::SetMP(float value) {
    Player->CharacterData->MP = value;
}

void PlayerStat::SetMaxHP(float value) {
    Player->CharacterData->MAX_HP = value;
}

void PlayerStat::SetMaxMP(float value) {
    Player->CharacterData->MAX_MP = value;
}

float PlayerStat::Get(Stat statname) const {
    return _characterStats.at(statname)->FinalValue();
}

std::shared_ptr<PrimaryStat> PlayerStat::GetPrimaryStat(Stat statname) const {
    return std::dynamic_pointer_cast<PrimaryStat>(_characterStats.at(statname));
}

std::shared_ptr<DerivedStat> PlayerStat::GetDerivedStat(Stat statname) const {
    return std::dynamic_pointer_cast<DerivedStat>(_characterStats.at(statname));
}

float PlayerStat::GetStatAttribute(Stat statname) const {
    const StatPtr stat = _characterStats.Get(statname);
    return stat ? stat->_attributeValue : 0;
}

List<StatPtr> PlayerStat::GetStatBase(const std::vector<Stat>& stats) const {
    auto found = List<StatPtr>::Empty();
    // Walking the table instead of the request means that a stat asked for twice is still found
    // once, and that a name without an entry is skipped.
    for (const auto& [name, stat] : _characterStats)
        if (std::ranges::count(stats, name) > 0)
            found.push_back(stat);
    return found;
}

void PlayerStat::SubscribeDerivedStatAction(Stat statName, std::function<void()> callback) {
    // The stat must be a derived one, because for a primary stat the cast in GetDerivedStat gives
    // null.
    GetDerivedStat(statName)->OnValueChange.Add(Player.Get(), std::move(callback));
}

void PlayerStat::ServerSubscribeOnValueChange() {
    // The lambdas keep the address of this object, which is why it must stay where it is after
    // this call.
    SubscribeDerivedStatAction(Stat::MAX_HP, [this] { OnMaxHPChange(); });
    SubscribeDerivedStatAction(Stat::MAX_MP, [this] { OnMaxMPChange(); });
}

void PlayerStat::ClientSubscribeOnValueChange(bool invoke) {
    SubscribeDerivedStatAction(Stat::BAG_WEIGHT, &OnMaxBagWeightChange);
    // Draws the bar at once, without waiting for the first change of the stat.
    if (invoke)
        OnMaxBagWeightChange();
}

void PlayerStat::RegisteredModifyStatReference(Stat statName) {
    // A stat changed several times in one operation is listed once.
    if (std::ranges::count(_modifyStatReference, statName) == 0)
        _modifyStatReference.push_back(statName);
}

void PlayerStat::OnMaxBagWeightChange() {
    InventoryManager::Instance()->UpdateWieghtBar();
}
