#pragma once

#include "engine/base/DateTime.h"
#include "engine/netcode/Connection.h"
#include "game/core/SystemElement.h"
#include "game/items/ChestData.h"
#include "game/items/server/ChestSystemScriptable.h"
#include "game/items/server/ItemDropInChestScriptable.h"

class InteractChest;

struct PlayerEnterChest {
    Connection playerConn;
    std::string chestID;
};

/// Which chests are active, what they hold and who has them open. It rolls them anew by the clock; nothing
/// of it is stored.
class TavrinsChestDataBase : public DatabaseElements {
public:
    std::vector<PlayerEnterChest> listPlayerEnterChest;
    std::shared_ptr<ChestSystemScriptable> chestSystem;
    std::shared_ptr<ItemDropInChestScriptable> itemDropInChestScript;
    List<Text> listChestActiveID = List<Text>::Empty();
    OrderedMap<std::string, ChestData> chestDataDic;

    /// Runs once, when the world's chest map exists.
    void InitServer();
    /// One roll: chooses the active chests and fills them.
    void SetRandom();

    /// The id if that chest is active, else null.
    Text CheckChestID(const Text& chestID) const;
    void AddPlayerEnterChest(const Connection& conn, const std::string& chestID);
    void RemovePlayerEnterChest(const Connection& conn);
    bool HasOpen(const Connection& conn, const std::string& chestID) const;

    void CalculateWeights();
    std::string GetRandomItem();
    static int RandomCountRarity(const std::string& itemID, Rarity rarity);

private:
    Routine Run();
    void SetChest();
    static void CalculateWeightsItemChance(ItemRarityDropData& line);
    void ChestActive();
    void RandomChestActive(std::vector<Ref<InteractChest>> chest, bool is_Persent);
    void RandomItemInDic();
    std::size_t GetRandomRateIndex();
    void UpdateChestWhenTime();

    DateTime dateTime_Thai;
    /// The reading at the last roll.
    int hour = 0, min = 0;
    std::size_t hourSelect = 0;
    double accumulatedWeights = 0;
};
