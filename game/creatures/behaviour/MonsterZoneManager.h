#pragma once

#include <unordered_set>

#include "game/core/Singleton.h"

class MonsterComponents;
class TownNPC;

/// The monsters of one zone. They are spawned when it is first switched on, and sleep while it is off.
struct MonsterZoneData {
    std::vector<Ref<MonsterComponents>> monsterList;
    FIELDS(monsterList)

    bool zoneActive = false;

    void Setstatus(bool status);
};

/// Objects that are active only while a player is near.
struct NPCZoneData {
    std::vector<Ref<Object>> NPCList;
    FIELDS(NPCList)

    void Setstatus(bool status);
};

/// The server's list of a scene's zones. It names every monster and starts the town walkers.
class MonsterZoneManager : public Singleton<MonsterZoneManager> {
public:
    std::vector<MonsterZoneData> ZoneDatas;
    std::vector<NPCZoneData> NPCZoneDatas;
    std::vector<Ref<TownNPC>> TownNPCs;
    /// The numbers that names are drawn from, and the draws allowed for one name.
    int min = 1, max = 999999, maxTries = 1000;
    FIELDS(ZoneDatas, NPCZoneDatas, TownNPCs, min, max, maxTries)

    Ref<Object> monsterAssistant;

    void Initialize();
    void SetMonsterID();
    /// The id and six digits, never the same twice; throws when no free number is found.
    std::string GetUniqueRandomID(const std::string& monsterID);

    // These count zones from 1, and ignore a number that there is no zone for.
    void SetZoneStatus(bool status, int ZoneNumber);
    void setNPCZoneStatus(bool status, int ZoneNumber);
    /// Counts zones from 0, as monsters do.
    bool CheckZoneStatus(int index) const;

private:
    std::unordered_set<std::string> usedNumbers;
};
