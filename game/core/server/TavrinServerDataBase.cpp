/*
 * Builds the server's master data from backend replies and packaged assets, and answers lookups on
 * it. InitServerDatabase starts five requests, each with a method that takes its reply, and fills
 * the reward and landmark tables from assets alone. The other tables are filled as the replies
 * come in, so a lookup made before that finds nothing. Items and skills are packaged assets that
 * receive their master ids from a reply, while quests are built wholly from the records. Where a
 * key occurs twice, the first entry is kept.
 */
#include "game/core/server/TavrinServerDataBase.h"

#include "engine/base/Strings.h"
#include "engine/content/Resources.h"
#include "game/backend/APIController.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/items/ItemScriptable.h"
#include "game/progression/ProficiencyCombatScriptable.h"
#include "game/progression/ProficiencyScriptable.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/QuestScriptable.h"

namespace {

using QuestRecord = JSONLoadQuestMasterData::QuestMasterData;

// The element type matters as much as the folder: two kinds of proficiency table are loaded from
// the same one.
template <class T>
std::vector<std::shared_ptr<T>> Packaged(std::string_view folder) {
    return Service<Resources>().LoadAll<T>(folder);
}

/// The first record with that value in that field, or null.
template <class Record>
const Record* FindBy(const List<Record>& records, Text Record::* field, const std::string& value) {
    // The result points into the given list, so it must not be kept longer than that list. The
    // join methods use it only while they handle the reply.
    const auto found = std::ranges::find_if(records, [&](const Record& record) { return record.*field == value; });
    return found == records.end() ? nullptr : &*found;
}

/// The first of a proficiency's nodes of that type whose name `fits`, or null.
template <class Master>
const JSONLoadProficiencyNodeMasterData* FindNode(const Master* master, const char* type, const auto& fits) {
    // A null master is accepted, so that callers can pass on the result of a failed Find. The
    // returned node belongs to the master's list.
    if (master)
        for (const auto& node : master->node_list)
            if (node.node_type == type && fits(node.node_name))
                return &node;
    return nullptr;
}

void LogLoaded(std::string_view list, std::size_t count) {
    LogInfo("[MasterData] Loaded {} {}.", count, list);
}

std::optional<SubQuestScriptable> BuildStep(const JSONLoadQuestMasterData::SubQuestData& record) {
    // An unknown objective type gives no step, and BuildQuest then gives up the whole quest.
    const auto type = ParseEnum<ObjectiveType>(record.objective_type);
    if (!type)
        return std::nullopt;
    SubQuestScriptable step;
    step.objectiveType = *type;
    step.hint = record.hint;
    step.requiredLevel = record.required_level;
    for (const auto& entry : record.objectiveLists) {
        const auto zone = ParseEnum<CollectionZone>(entry.collection_zone_id);
        // One unknown zone discards the step and with it the quest, so no quest is kept with an
        // objective missing.
        if (!zone)
            return std::nullopt;
        ObjectiveScriptable& objective = step.objectiveQuestArray.emplace_back();
        objective.id = entry.id;
        objective.collectionZone = *zone;
        objective.sentence = entry.sentence;
        objective.is_triggerEnterDialogue = entry.is_trigger_enter_dialogue;
        objective.is_requiredRelationship = entry.is_required_relationship;
        objective.objectiveID = entry.objective_id;
        objective.required = entry.required_amount;
    }
    return step;
}

/// Null if the record names something that this build does not know.
std::shared_ptr<QuestScriptable> BuildQuest(const QuestRecord& record) {
    // The story type is checked before anything is allocated; the value is stored only after all
    // the steps have been built.
    const auto story = ParseEnum<StoryType>(record.type);
    if (!story)
        return nullptr;
    auto quest = std::make_shared<QuestScriptable>();
    for (const auto& entry : record.subQuestDatas) {
        auto step = BuildStep(entry);
        if (!step)
            return nullptr;
        quest->subQuestArray.push_back(std::move(*step));
    }
    quest->id = record.id;
    quest->object_holder_id = record.holder_id;
    quest->quest_id = record.quest_id;
    quest->story_type = *story;
    quest->quest_title = record.title;
    quest->quest_description = record.description;
    quest->levelRecommed = record.recommend_level;
    quest->quest_dialog = record.dialog;
    quest->questPrevios = record.quest_previous;
    quest->questNext = record.quest_next;
    quest->cutsceneID = record.chutscene_id;
    quest->countdownTime = record.countdown_time;
    quest->unlockQuestWithGeneralDialog = record.unlock_quest_with_general_dialog;
    // Experience and gold come from the record, while the item reward is set to an explicitly
    // empty list.
    quest->questReward = {
        .exp = record.reward.exp, .gold = record.reward.coin, .itemReward = List<ItemStruct>::Empty()};
    return quest;
}

}  // namespace

void TavrinServerDataBase::InitServerDatabase() {
    // Turns a join method into a reply callback. The reply type is deduced from the method's
    // parameter, so a request cannot be paired with a method for another type. An empty reply is
    // dropped, and the tables it would have filled stay as they are.
    const auto then = [this]<class Reply>(void (TavrinServerDataBase::*join)(const Reply&)) {
        return [this, join](const std::optional<Reply>& reply) {
            if (reply)
                (this->*join)(*reply);
        };
    };
    // The replies may come in any order, because each method fills its own tables and reads none
    // of the others.
    APIController::ServerLoadItemMasterData(*this, then(&TavrinServerDataBase::JoinItems));
    APIController::ServerLoadSkillMasterData(*this, then(&TavrinServerDataBase::JoinSkills));
    APIController::ServerLoadStatisticMasterData(*this, then(&TavrinServerDataBase::JoinStatistics));
    APIController::ServerLoadProficiencyMasterData(*this, then(&TavrinServerDataBase::JoinProficiencies));
    APIController::ServerLoadQuestMaster(*this, then(&TavrinServerDataBase::BuildQuests));

    // The tables from here on need no reply and are filled before this method returns.
    for (const auto& table : Packaged<ProficiencyScriptable>("ProficiencyScriptableObject"))
        ProficienciesRewards.TryAdd(table->profName, table);
    for (const auto& table : Packaged<ProficiencyCombatScriptable>("ProficiencyScriptableObject"))
        CombatProficiencRewards.TryAdd(table->ProfName, table);
    for (const auto& landmark : Packaged<Map_Scriptable>("LandMarkScriptable"))
        MapDictionary.TryAdd(landmark->LandMarkID, landmark);
}

void TavrinServerDataBase::JoinItems(const JSONLoadItemMasterData& reply) {
    if (!reply.status)
        return;
    // The loop goes over the assets, so a record without an asset adds nothing.
    for (const auto& item : Packaged<ItemScriptable>("ItemScriptableObject")) {
        const auto* record = FindBy(reply.data, &JSONLoadItemMasterData::ItemMasterData::model_id, item->itemId);
        // An asset without a record is still added, but with an empty master id.
        item->item_master_id = record ? record->master_id : Text();
        ItemDataBase.TryAdd(item->itemId, item);
    }
    LogLoaded("items", ItemDataBase.size());
}

void TavrinServerDataBase::JoinSkills(const JSONLoadSkillMasterData& reply) {
    if (!reply.status)
        return;
    // A record counts here only if its skill name is a weapon type and its skill type is Main.
    // This table later gives the master id for a weapon, and the weapon for a master id.
    for (const auto& record : reply.data)
        if (const auto weapon = ParseEnum<WeaponType>(record.skill_name); weapon && record.skill_type == "Main")
            SkillType.TryAdd(*weapon, record.skill_master_id);
    for (const auto& skill : Packaged<SkillScriptable>("SkillScriptableObject")) {
        // The asset's skill id is matched with the record's skill type, not with its name or
        // master id. As with items, an asset without a match is kept with an empty master id.
        const auto* record = FindBy(reply.data, &JSONLoadSkillMasterData::SkillData::skill_type, skill->skillId);
        skill->skillMasterId = record ? record->skill_master_id : Text();
        SkillDataBase.TryAdd(skill->skillId, skill);
    }
    LogLoaded("skills", SkillDataBase.size());
}

void TavrinServerDataBase::JoinStatistics(const JSONCharacterStatistic& reply) {
    if (!reply.status)
        return;
    // Each record is copied because its statistic_id is overwritten with _id before it is stored,
    // and the reply itself is const.
    for (JSONStatistic record : reply.data) {
        record.statistic_id = record._id;
        if (const auto stat = ParseEnum<Stat>(record.statistic_name))
            StatstatisticMasterData.TryAdd(*stat, record);
    }
    LogLoaded("statistics", StatstatisticMasterData.size());
}

void TavrinServerDataBase::JoinProficiencies(const JSONLoadProficiencyMasterData& reply) {
    // A record whose name is not a known proficiency is left out without a message; only the final
    // count shows it.
    for (const auto& record : reply.data)
        if (const auto proficiency = ParseEnum<Proficiency>(record.proficiency_name))
            ProficiencyMasterData.TryAdd(*proficiency, record);
    LogLoaded("proficiencies", ProficiencyMasterData.size());
}

void TavrinServerDataBase::BuildQuests(const JSONLoadQuestMasterData& reply) {
    if (!reply.status)
        return;
    for (const QuestRecord& record : reply.data) {
        // A quest that cannot be built is left out on its own, and the rest are still loaded. The
        // table's key is quest_id, not the record's id.
        if (const auto quest = BuildQuest(record))
            questMasterData.TryAdd(record.quest_id, quest);
        else
            LogWarning("[MasterData] Skipping the quest {}: it has an unknown type or zone.", record.quest_id);
    }
    LogLoaded("quests", questMasterData.size());
}

std::shared_ptr<ItemScriptable> TavrinServerDataBase::GetItemData(const std::string& id) const {
    return ItemDataBase.Get(id);
}

std::shared_ptr<SkillScriptable> TavrinServerDataBase::GetSkillData(const std::string& id) const {
    // Null for an unknown id, which GetSkillMasterID relies on.
    return SkillDataBase.Get(id);
}

std::shared_ptr<ProficiencyScriptable> TavrinServerDataBase::GetProficiencyReward(Proficiency proficiency) const {
    return ProficienciesRewards.Get(proficiency);
}

std::shared_ptr<ProficiencyCombatScriptable> TavrinServerDataBase::GetCombatProficiencyReward(
    Proficiency proficiency) const {
    return CombatProficiencRewards.Get(proficiency);
}

std::string TavrinServerDataBase::GetPresetWeaponType(std::string_view weaponType) const {
    const auto weapon = ParseEnum<WeaponType>(weaponType);
    // Gives the master id of the weapon's Main skill, or an empty string for a name that is not a
    // weapon type.
    return weapon ? SkillType.Get(*weapon) : "";
}

WeaponType TavrinServerDataBase::GetWeaponTypeByMasterID(std::string_view master_id) const {
    // The table is keyed by weapon, so finding the weapon for an id means going through its
    // entries.
    for (const auto& [weapon, id] : SkillType)
        if (id == master_id)
            return weapon;
    return WeaponType::None;
}

Text TavrinServerDataBase::GetSkillMasterID(const std::string& skillId) const {
    const auto skill = GetSkillData(skillId);
    return skill ? skill->skillMasterId : Text();
}

const JSONLoadProficiencyNodeMasterData* TavrinServerDataBase::GetNormalnodeMasterData(Proficiency proficiency,
                                                                                       int tier) const {
    // The node's name has to match exactly: for tier 2 it is the proficiency's name followed by
    // Tier 2.
    const std::string name = fmt::format("{0} Tier {1}", EnumName(proficiency), tier);
    // The node stays inside ProficiencyMasterData, so the pointer is good only as long as its
    // entry is.
    return FindNode(ProficiencyMasterData.Find(proficiency), "normal", [&](const auto& node) { return node == name; });
}

const JSONLoadProficiencyNodeMasterData* TavrinServerDataBase::GetSpecialnodeMasterData(
    Proficiency proficiency, int, std::string_view nodename) const {
    // Here the node's name only has to contain this text. For the name Fire, the first special
    // node with Special Fire skill anywhere in its name is returned. The tier takes no part in the
    // search.
    const std::string name = fmt::format("Special {} skill", nodename);
    return FindNode(ProficiencyMasterData.Find(proficiency), "special",
                    [&](const auto& node) { return Contains(node, name); });
}

std::shared_ptr<QuestScriptable> TavrinServerDataBase::GetQuestByMasterID(std::string_view masterID) const {
    // Quests are stored under quest_id, so a search by the record's id compares them one by one.
    for (const auto& [id, quest] : questMasterData)
        if (quest->id == masterID)
            return quest;
    return nullptr;
}

Text TavrinServerDataBase::GetObjectiveByID(const std::string& questID, int objectiveCurrent,
                                            std::string_view objectiveID) const {
    const auto quest = questMasterData.Get(questID);
    // The step is a zero-based index: a quest with 3 steps accepts 0 to 2. An unknown quest or an
    // index outside that range gives a null text.
    if (!quest || objectiveCurrent < 0 || objectiveCurrent >= std::ssize(quest->subQuestArray))
        return nullptr;
    // The search uses objectiveID but returns id, a separate field of the same objective. Only the
    // given step is searched, not the whole quest.
    for (const auto& objective : quest->subQuestArray[objectiveCurrent].objectiveQuestArray)
        if (objective.objectiveID == objectiveID)
            return objective.id;
    return nullptr;
}

std::shared_ptr<Map_Scriptable> TavrinServerDataBase::GetLandMarkDatabyID(std::string_view id) const {
    // Names of instantiated objects can carry a (Clone) suffix, so Harbor(Clone) is looked up as
    // Harbor.
    return MapDictionary.Get(ReplaceAll(id, "(Clone)", ""));
}

TavrinServerDataBase& MasterData() {
    // The system instance, its database and the server data base must exist before this is called,
    // since the result is a reference and cannot be empty.
    return *TavrinsSystem::Instance()->Database->serverDataBase;
}
