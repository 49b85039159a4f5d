#pragma once

#include "game/backend/MasterDataRecords.h"
#include "game/combat/WeaponType.h"
#include "game/core/SystemElement.h"
#include "game/progression/Proficiency.h"
#include "game/progression/Stat.h"

class ItemScriptable;
class Map_Scriptable;
class ProficiencyCombatScriptable;
class ProficiencyScriptable;
class QuestScriptable;
class SkillScriptable;

/// The server's master data: the packaged definitions joined with the backend's ids, which every write
/// must carry. A look-up never fails; it finds nothing until its list has arrived.
class TavrinServerDataBase : public DatabaseElements {
public:
    OrderedMap<std::string, std::shared_ptr<ItemScriptable>> ItemDataBase;
    OrderedMap<std::string, std::shared_ptr<SkillScriptable>> SkillDataBase;
    /// The master id of each weapon type's main skill set.
    OrderedMap<WeaponType, std::string> SkillType;
    OrderedMap<Proficiency, std::shared_ptr<ProficiencyScriptable>> ProficienciesRewards;
    OrderedMap<Proficiency, std::shared_ptr<ProficiencyCombatScriptable>> CombatProficiencRewards;
    OrderedMap<Proficiency, JSONLoadProficiencyMasterData::ProficiencyData> ProficiencyMasterData;
    OrderedMap<Stat, JSONStatistic> StatstatisticMasterData;
    OrderedMap<std::string, std::shared_ptr<Map_Scriptable>> MapDictionary;
    OrderedMap<std::string, std::shared_ptr<QuestScriptable>> questMasterData;

    /// Starts filling the tables. A list that fails to load stays empty.
    void InitServerDatabase();

    std::shared_ptr<ItemScriptable> GetItemData(const std::string& id) const;
    std::shared_ptr<SkillScriptable> GetSkillData(const std::string& id) const;
    std::shared_ptr<ProficiencyScriptable> GetProficiencyReward(Proficiency proficiency) const;
    std::shared_ptr<ProficiencyCombatScriptable> GetCombatProficiencyReward(Proficiency proficiency) const;
    /// The master id of the main set of the weapon type of that name, or the empty text.
    std::string GetPresetWeaponType(std::string_view weaponType) const;
    WeaponType GetWeaponTypeByMasterID(std::string_view master_id) const;
    Text GetSkillMasterID(const std::string& skillId) const;
    const JSONLoadProficiencyNodeMasterData* GetNormalnodeMasterData(Proficiency proficiency, int tier) const;
    const JSONLoadProficiencyNodeMasterData* GetSpecialnodeMasterData(Proficiency proficiency, int tier,
                                                                      std::string_view nodename) const;
    std::shared_ptr<QuestScriptable> GetQuestByMasterID(std::string_view masterID) const;
    /// The master id of an objective of the step `objectiveCurrent`; null if there is none.
    Text GetObjectiveByID(const std::string& questID, int objectiveCurrent, std::string_view objectiveID) const;
    std::shared_ptr<Map_Scriptable> GetLandMarkDatabyID(std::string_view id) const;

private:
    void JoinItems(const JSONLoadItemMasterData& reply);
    void JoinSkills(const JSONLoadSkillMasterData& reply);
    void JoinStatistics(const JSONCharacterStatistic& reply);
    void JoinProficiencies(const JSONLoadProficiencyMasterData& reply);
    void BuildQuests(const JSONLoadQuestMasterData& reply);
};

/// The running server's master data.
TavrinServerDataBase& MasterData();
