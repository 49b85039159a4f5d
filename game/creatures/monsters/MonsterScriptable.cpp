/*
 * Rolls a monster's level and loot from its data, and rejects content whose drops could not be
 * rolled or name an item that does not exist.
 */
#include "game/creatures/monsters/MonsterScriptable.h"

#include "engine/base/Random.h"
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/content/Registry.h"
#include "game/items/ItemScriptable.h"

REGISTER_ASSET(MonsterScriptable);

namespace {

void CheckDrop(const ItemdataClass& drop, const std::vector<std::shared_ptr<ItemScriptable>>& items) {
    if (drop.min_amonut < 1 || drop.max_amonut < drop.min_amonut)
        throw std::invalid_argument("a drop's amounts must run upwards from at least 1");
    if (drop.dropInPool && drop.poolItemIds.empty())
        throw std::invalid_argument("a drop from a pool needs poolItemIds");
    // A drop without a pool is checked as a pool of one id. `Coin` passes without an item asset of
    // its own.
    for (const std::string& id : drop.dropInPool ? drop.poolItemIds : std::vector{drop.itemId})
        if (id != ItemdataClass::Coin && std::ranges::none_of(items, [&](auto& item) { return item->itemId == id; }))
            throw std::invalid_argument(fmt::format("it drops \"{}\", which is no item", id));
}

}  // namespace

bool ItemdataClass::RollChance() const {
    // The roll runs from 0 to 99, so a `dropChance` of 30 wins on 0 to 29, 100 always wins and 0
    // never does.
    return Random().Range(0, 100) < dropChance;
}

int ItemdataClass::RollAmount() const {
    // The upper end of `Range` is left out, hence the 1: amounts 2 to 4 ask for `Range(2, 5)`.
    return Random().Range(min_amonut, max_amonut + 1);
}

int MonsterScriptable::RollLevel() const {
    return Random().Range(min_level, max_level + 1);
}

void MonsterScriptable::CheckContent() {
    if (ID.empty() || (ID + AssetName()).find('_') != std::string::npos)
        throw std::invalid_argument("a monster needs an ID, and neither that nor its asset's name may contain \"_\"");
    const auto items = Service<Resources>().LoadAll<ItemScriptable>("ItemScriptableObject");
    for (const ItemdataClass& drop : items_pool)
        CheckDrop(drop, items);
}
