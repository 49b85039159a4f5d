/*
 * Decides by a wall clock which chests are active and what they hold, and tracks who has one open.
 * Run loads the two assets, turns the drop chances into running sums, registers the chests by
 * object name and starts the clock. A roll first picks the active ids, closes what players have
 * open and announces the ids, then fills just those chests. The sums and the chest entries must
 * therefore exist before the first roll.
 */
#include "game/items/server/TavrinsChestDataBase.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/ChestMap.h"
#include "game/items/InteractChest.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"

REGISTER_ASSET(ChestSystemScriptable);
REGISTER_ASSET(ItemDropInChestScriptable);

namespace {

/// The time zone of the chests' clock.
constexpr const char* Thai = "Asia/Bangkok";

}  // namespace

void ItemDropInChestScriptable::CheckContent() {
    for (const ItemRarityDropData& line : listItemRartityDrop) {
        // GetRandomItem picks from itemID when its roll falls in a line's plain share, so an empty
        // one would fail in the middle of a roll.
        if (line.itemID.empty())
            throw std::runtime_error("every line needs a plain item");
        std::ranges::for_each(line.itemID, ItemScriptable::CheckExists);
        std::ranges::for_each(line.listItemDropRates, ItemScriptable::CheckExists, &ItemDropRate::itemID);
    }
}

void TavrinsChestDataBase::InitServer() {
    Run();
}

Routine TavrinsChestDataBase::Run() {
    co_await Delay(1);
    if (!ChestMap::Current())
        co_return;
    chestSystem = Service<Resources>().Require<ChestSystemScriptable>("ChestSystem");
    itemDropInChestScript = Service<Resources>().Require<ItemDropInChestScriptable>("ItemDropInChest");
    CalculateWeights();
    SetChest();
    ChestActive();
    CallEvery("clock", 1, 1, [this] { UpdateChestWhenTime(); });
}

void TavrinsChestDataBase::SetChest() {
    for (const Ref<InteractChest>& chest : ChestMap::Current()->WorldChests())
        chestDataDic.TryAdd(chest->GetObject().Name(), {.gameObject = chest->GetObject()});
}

// The clock

void TavrinsChestDataBase::UpdateChestWhenTime() {
    dateTime_Thai = DateTime::InZone(App().WallTime(), Thai);
    // With setTime the listed hours are taken in turn: for 6, 12 and 18, a roll at 6 moves
    // hourSelect to 1, and the next waits for 12. An empty list is never due. Otherwise a roll is
    // due when the hour or minute differs from that of the last roll.
    const std::vector<int>& hours = chestSystem->randomEveryHour;
    const TimeRandom unit = chestSystem->timeRandom;
    const bool due = chestSystem->setTime ? !hours.empty() && hours[hourSelect] == dateTime_Thai.hour
                                          : (unit == TimeRandom::hour && dateTime_Thai.hour != hour) ||
                                                (unit == TimeRandom::min && dateTime_Thai.minute != min);
    if (due)
        SetRandom();
}

void TavrinsChestDataBase::SetRandom() {
    if (chestSystem->setTime && ++hourSelect >= chestSystem->randomEveryHour.size())
        hourSelect = 0;
    hour = dateTime_Thai.hour;
    min = dateTime_Thai.minute;
    LogInfo("Random Chest");
    ChestActive();
    RandomItemInDic();
}

// Choosing

void TavrinsChestDataBase::ChestActive() {
    listChestActiveID.clear();
    RandomChestActive(ChestMap::Current()->chestData, false);
    RandomChestActive(ChestMap::Current()->chestDataRandomActive, true);

    // The list is emptied before the messages go out, so no one counts as having a chest open
    // across a roll.
    for (const PlayerEnterChest& open : std::exchange(listPlayerEnterChest, {}))
        if (const auto player = Server().FindPlayer(open.playerConn))
            player->RPC->TargetChestClose(open.playerConn);
    for (const auto& [conn, player] : Server().PlayersDictionary)
        if (player)
            player->RPC->ObserversChestObjectActive(listChestActiveID);
}

// Takes the chests by value, so the shuffle and the cut leave the map's own list as it was. The
// share is rounded down: 7 chests at 30 percent give 210 / 100, so 2. The clamp keeps a percentage
// above 100 from padding the list with null chests.
void TavrinsChestDataBase::RandomChestActive(std::vector<Ref<InteractChest>> chest, bool is_Persent) {
    Random().Shuffle(chest);
    if (is_Persent)
        chest.resize(chest.size() * std::clamp(chestSystem->persentChestActive, 0, 100) / 100);
    for (const Ref<InteractChest>& chosen : chest) {
        listChestActiveID.emplace_back(chosen->GetObject().Name());
        chosen->SetActive(true);
    }
}

Text TavrinsChestDataBase::CheckChestID(const Text& chestID) const {
    return std::ranges::count(listChestActiveID, chestID) > 0 ? chestID : nullptr;
}

// Filling

void TavrinsChestDataBase::CalculateWeights() {
    // Running sums: chances of 50, 30 and 20 give weights of 50, 80 and 100. Starting from 0 keeps
    // a second call from adding to the first.
    accumulatedWeights = 0;
    for (ItemRarityDropData& line : itemDropInChestScript->listItemRartityDrop) {
        line.rarityDropWeight = accumulatedWeights += line.chance;
        CalculateWeightsItemChance(line);
    }
}

void TavrinsChestDataBase::CalculateWeightsItemChance(ItemRarityDropData& line) {
    // The extras continue from the line's own sum: after 80, extras of 5 and 15 get 85 and 100.
    // GetRandomItem then gives a plain item for a roll up to 80, the first extra for 83 and the
    // second for 90.
    line.itemDropWeight = line.rarityDropWeight;
    for (ItemDropRate& extra : line.listItemDropRates)
        extra.weight = line.itemDropWeight += extra.chance;
}

void TavrinsChestDataBase::RandomItemInDic() {
    for (const Text& id : listChestActiveID) {
        List<ItemStruct> items = List<ItemStruct>::Empty();
        // The bound is drawn anew before each item, which makes a full chest rare.
        while (std::ssize(items) < Random().Range(chestSystem->itemInChestMin, chestSystem->itemInChestMax + 1)) {
            const ItemModel model = MasterData().GetItemData(GetRandomItem());
            // An id without master data ends this chest's filling; the items drawn so far stay.
            if (!model)
                break;
            items.push_back({model->itemId, RandomCountRarity(model->itemId, model->rarity)});
        }
        chestDataDic.at(id).itemChest = std::move(items);
    }
}

// Finds the first line whose sum reaches the roll: with 50, 80 and 100, a roll of 60 gives index
// 1.
std::size_t TavrinsChestDataBase::GetRandomRateIndex() {
    const auto& lines = itemDropInChestScript->listItemRartityDrop;
    const double roll = accumulatedWeights * Random().Value();
    const auto line = std::ranges::find_if(lines, [&](const auto& each) { return each.rarityDropWeight >= roll; });
    return line == lines.end() ? 0 : line - lines.begin();
}

std::string TavrinsChestDataBase::GetRandomItem() {
    const ItemRarityDropData& line = itemDropInChestScript->listItemRartityDrop.at(GetRandomRateIndex());
    const double roll = line.itemDropWeight * Random().Value();
    if (line.rarityDropWeight >= roll) {
        LogInfo("Nomal");
        return line.itemID.at(Random().Range(0, int(line.itemID.size())));
    }
    for (const ItemDropRate& extra : line.listItemDropRates) {
        if (extra.weight >= roll) {
            LogInfo("Extra random {}", extra.itemID);
            return extra.itemID;
        }
    }
    LogInfo("Not found");
    return "";
}

int TavrinsChestDataBase::RandomCountRarity(const std::string& itemID, Rarity rarity) {
    if (itemID.starts_with('E') || itemID.starts_with('W'))
        return 1;
    // The upper bound of Range is exclusive, hence the added one: Common gives 1 to 3, Uncommon 1
    // or 2, the rest 1.
    const int most = rarity == Rarity::Common ? 3 : rarity == Rarity::Uncommon ? 2 : 1;
    return Random().Range(1, most + 1);
}

// Who has which open

void TavrinsChestDataBase::AddPlayerEnterChest(const Connection& conn, const std::string& chestID) {
    if (!HasOpen(conn, chestID))
        listPlayerEnterChest.push_back({conn, chestID});
}

// Takes out one entry per call, the earliest added, so a player listed for two chests stays listed
// for the later one.
void TavrinsChestDataBase::RemovePlayerEnterChest(const Connection& conn) {
    const auto oldest = std::ranges::find(listPlayerEnterChest, conn, &PlayerEnterChest::playerConn);
    if (oldest != listPlayerEnterChest.end())
        listPlayerEnterChest.erase(oldest);
}

bool TavrinsChestDataBase::HasOpen(const Connection& conn, const std::string& chestID) const {
    return std::ranges::any_of(listPlayerEnterChest, [&](const PlayerEnterChest& open) {
        return open.playerConn == conn && open.chestID == chestID;
    });
}
