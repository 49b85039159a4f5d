/*
 * Turns the game's content documents into the JSON rows that the backend serves as master data.
 * The MasterData constructor loads the documents through a temporary engine application, and one
 * row function per kind of record maps the content's member names to those of the reply. Each row
 * enters a MasterList, which gives it an id derived from its game id and finds it again by that
 * id. A game id used twice within the documents of a list stops the loading, whereas the built-in
 * rows are added without that check and give way to a row already there.
 */
#include "services/backend/MasterData.h"

#include "engine/base/Decode.h"
#include "engine/content/Resources.h"
#include "services/backend/Input.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

using engine::DataNode;

// The "point" value written into each level of a node: every level of a normal node carries the
// first, the single level of a special node the second.
constexpr int NormalNodeCost = 1;
constexpr int SpecialNodeCost = 5;

// A missing member and an explicit null both give `absent`; a member that is present must decode
// as T. So a skill without "skillCooldown" gets 0, and one without "skillType" gets "Active".
template <class T>
T Field(const DataNode& record, std::string_view key, T absent = {}) {
    const DataNode* value = record.Find(key);
    return value && !value->IsNull() ? engine::Decode<T>(*value) : absent;
}

std::string TextField(const DataNode& record, std::string_view key, std::string absent = {}) {
    return Field<std::string>(record, key, std::move(absent));
}

/// A list field, with `convert` applied to each element.
JsonValue ListField(const DataNode& record, std::string_view key,
                    const std::function<JsonValue(const DataNode&)>& convert) {
    std::vector<JsonValue> elements;
    // An absent list becomes an empty one. The elements are converted once each and in order,
    // which QuestRow needs for numbering its steps.
    for (const DataNode& element : Field<std::vector<DataNode>>(record, key))
        elements.push_back(convert(element));
    return elements;
}

JsonValue TextsField(const DataNode& record, std::string_view key) {
    return ListField(record, key, [](const DataNode& text) { return text.Scalar(); });
}

/// The documents in and below a folder that have the key.
std::vector<DataNode> Definitions(std::string_view folder, std::string_view key) {
    auto& resources = engine::Service<engine::Resources>();
    std::vector<DataNode> found;
    // A document without the key is passed over, so other kinds of document may share the folder.
    for (const std::string& path : resources.List(folder))
        if (const DataNode* document = resources.Document(path); document && document->Find(key))
            found.push_back(*document);
    // Looked at after the loop, when every document of the folder has been asked for. The first
    // problem is thrown, so that an unreadable document does not just go missing from the lists.
    if (!resources.Problems().empty())
        throw engine::DataError(*resources.Problems().begin());
    return found;
}

// For ids that come from content: a duplicate is reported at the node that repeats it.
void Add(MasterList& list, const DataNode& gameId, JsonValue row) {
    if (!list.Add(gameId.Scalar(), std::move(row)))
        gameId.Fail("this id is used twice");
}

JsonValue DamageRow(const DataNode& hit) {
    // The content holds at most one effect per hit but the reply has a list, so this ends up with
    // no element or one.
    std::vector<JsonValue> effects;
    if (const DataNode* effect = hit.Find("effectModifier"); effect && !effect->IsNull())
        effects.push_back(JsonValue::Object({{"type", TextField(*effect, "effectKey", "None")},
                                             {"duration ", Field<float>(*effect, "effectDuration")},  // Blank and all.
                                             {"chance", Field<float>(*effect, "effectChance")}}));
    return JsonValue::Object({{"fix_damage", Field<float>(hit, "fixedDamage")},
                              {"mul_damage", Field<float>(hit, "multiplierDamage")},
                              {"effect_mod", std::move(effects)}});
}

JsonValue SkillStatusRow(const DataNode& status) {
    return JsonValue::Object({{"key", TextField(status, "statusType", "STR")},
                              {"value", Field<float>(status, "value")},
                              {"operation", TextField(status, "operationType", "OVERRIDE")}});
}

JsonValue SkillRow(const DataNode& skill) {
    return JsonValue::Object({
        {"skill_type", TextField(skill, "skillId")},
        {"name", TextField(skill, "skillName")},
        {"description", TextField(skill, "skillDesciption")},
        {"type", TextField(skill, "skillType", "Active")},
        {"duration", Field<float>(skill, "skillDuration")},
        {"cooldown", Field<float>(skill, "skillCooldown")},
        {"mana_used", Field<float>(skill, "manaUsage")},
        {"animation", TextField(skill, "skillAnimName")},
        {"damage_mod", ListField(skill, "skillDamageModifier", DamageRow)},
        {"status", ListField(skill, "skillStatuses", SkillStatusRow)},
    });
}

void AddSkills(MasterList& skills) {
    // The result of Add is ignored on purpose of repetition: several skills may need the same
    // weapon type, and the row added first stays.
    const auto addMain = [&](const std::string& weapon) {
        skills.Add("Main " + weapon, JsonValue::Object({{"skill_type", "Main"}, {"name", weapon}}));
    };
    for (const char* weapon : {"Sword", "Axe", "Lance"})
        addMain(weapon);

    for (const DataNode& skill : Definitions("SkillScriptableObject", "skillId")) {
        Add(skills, skill["skillId"], SkillRow(skill));
        // A preset is stored under its weapon type's main row, so every type with a skill needs one.
        if (const std::string weapon = TextField(skill, "requireWeaponType", "None"); weapon != "None")
            addMain(weapon);
    }
}

JsonValue StatRewardRow(const DataNode& stat) {
    return JsonValue::Object(
        {{"stat_name", TextField(stat, "statName", "STR")}, {"stat_value", TextField(stat, "value", "0")}});
}

JsonValue NodeRow(const std::string& proficiency, const std::string& name, std::string_view type,
                  std::vector<JsonValue> stages) {
    // A node's id covers its proficiency as well as its name, so equal names under two
    // proficiencies, such as the same special skill, get different ids.
    return JsonValue::Object({{"_id", MasterId("node", proficiency + "/" + name)},
                              {"name", name},
                              {"node_type", type},
                              {"level_stage", std::move(stages)}});
}

// The game server finds a node, and a normal node's tier, by these names.
JsonValue NodeRows(const std::string& proficiency, const DataNode& table) {
    std::vector<JsonValue> nodes;
    for (const DataNode& tier : Field<std::vector<DataNode>>(table, "CombatProfRewardDatas")) {
        std::vector<JsonValue> stages;
        // Levels start at 1 and each repeats the tier's rewards: with "maxNode" 3 the node has
        // levels 1, 2 and 3, and with 0 or no such member it has an empty list of levels.
        for (int level = 1; level <= Field<int>(tier, "maxNode"); ++level)
            stages.push_back(
                JsonValue::Object({{"level", level},
                                   {"point", NormalNodeCost},
                                   {"normal_node_reward", ListField(tier, "statusRewards", StatRewardRow)}}));
        // Tier 2 of a proficiency named "Sword" becomes "Sword Tier 2". The name also goes into
        // the node's id, so changing this format changes the ids.
        nodes.push_back(NodeRow(proficiency, fmt::format("{} Tier {}", proficiency, Field<int>(tier, "nodeTier")),
                                "normal", stages));

        for (const DataNode& special : Field<std::vector<DataNode>>(tier, "specialRewards")) {
            const std::string& skill = special["rewardID"].Scalar();
            const JsonValue reward = JsonValue::Object({{"title", TextField(special, "title")},
                                                        {"skill_id", skill},
                                                        {"stat_reward", ListField(special, "Status", StatRewardRow)}});
            // The vector was moved from above, so it is assigned anew and not appended to. A
            // special node has this one level.
            stages.assign(
                1, JsonValue::Object({{"level", 1}, {"point", SpecialNodeCost}, {"special_node_reward", reward}}));
            nodes.push_back(NodeRow(proficiency, fmt::format("Special {} skill", skill), "special", stages));
        }
    }
    return nodes;
}

void AddProficiencies(MasterList& proficiencies) {
    // The tables go in before the fixed names below. Where both have a name, the fixed row is
    // turned down as a duplicate and the one with nodes stays; in the other order, the table would
    // fail as a repeated id.
    for (const DataNode& table : Definitions("ProficiencyScriptableObject", "ProfName")) {
        const std::string& name = table["ProfName"].Scalar();
        Add(proficiencies, table["ProfName"],
            JsonValue::Object({{"name", name}, {"node_list", NodeRows(name, table)}}));
    }
    // The rest have no nodes.
    for (const char* name : {"Sword", "Axe", "Lance", "Crafting", "Purchase", "Mining", "Cutting", "Hunting"})
        proficiencies.Add(name, JsonValue::Object({{"name", name}, {"node_list", JsonValue::Array()}}));
}

// The game reports progress by a step's first objective with a given target, so objectives of one step
// that share their target share their id and their count.
JsonValue ObjectiveRow(const std::string& step, const DataNode& objective) {
    const std::string& target = objective["objectiveID"].Scalar();
    // "required" is decoded without Field, so no default amount stands in for it, unlike the
    // optional members around it.
    return JsonValue::Object({
        {"_id", MasterId("objective", step + "/" + target)},
        {"collection_zone_id", TextField(objective, "collectionZone", "None")},
        {"sentence", TextsField(objective, "sentence")},
        {"is_trigger_enter_dialogue", Field<bool>(objective, "is_triggerEnterDialogue")},
        {"is_required_relationship", Field<bool>(objective, "is_requiredRelationship")},
        {"objective_id", target},
        {"required_amount", engine::Decode<int>(objective["required"])},
    });
}

// `name` is the quest's id and the step's number, and it is bound into ObjectiveRow so that the
// objectives' ids differ from step to step.
JsonValue StepRow(const std::string& name, const DataNode& step) {
    return JsonValue::Object({
        {"objective_type", TextField(step, "objectiveType", "collection")},
        {"hint", TextsField(step, "hint")},
        {"required_level", Field<int>(step, "requiredLevel")},
        {"objective_list", ListField(step, "objectiveQuestArray", std::bind_front(ObjectiveRow, name))},
    });
}

JsonValue RewardRow(const DataNode& reward) {
    // The item's keys differ in style, "item_id" beside "itemAmount"; they are part of the reply's
    // format.
    const auto itemRow = [](const DataNode& item) {
        return JsonValue::Object({{"item_id", TextField(item, "itemId")}, {"itemAmount", Field<int>(item, "qty")}});
    };
    return JsonValue::Object({{"exp", Field<int>(reward, "exp")},
                              {"coin", Field<int>(reward, "gold")},
                              {"item_list", ListField(reward, "itemReward", itemRow)}});
}

JsonValue QuestRow(const DataNode& quest) {
    const std::string& id = quest["quest_id"].Scalar();
    // Steps are numbered from 0 in the order of the content, so the first two steps of a quest q
    // are "q/0" and "q/1". The number goes into the objectives' ids: putting a step in front of
    // others changes the ids of all objectives after it. The counter is captured by reference, so
    // copies of the lambda share it.
    int stepNumber = 0;
    const auto stepRow = [&](const DataNode& step) { return StepRow(fmt::format("{}/{}", id, stepNumber++), step); };
    return JsonValue::Object({
        {"npc_holder_id", TextField(quest, "object_holder_id")},
        {"quest_id", id},
        {"type", TextField(quest, "story_type", "mainQuest")},
        {"title", TextField(quest, "quest_title")},
        {"description", TextField(quest, "quest_description")},
        {"recommend_level", Field<int>(quest, "levelRecommed")},
        {"quest_dialog", TextsField(quest, "quest_dialog")},
        {"objective_data", ListField(quest, "subQuestArray", stepRow)},
        {"quest_previous", TextsField(quest, "questPrevios")},
        {"quest_next", TextsField(quest, "questNext")},
        {"cutscene_id", TextsField(quest, "cutsceneID")},
        {"countdown_time", Field<int>(quest, "countdownTime")},
        {"unlock_quest_with_general_dialog", Field<bool>(quest, "unlockQuestWithGeneralDialog")},
        {"reward", RewardRow(Field<DataNode>(quest, "questReward"))},
    });
}

}  // namespace

std::string MasterId(std::string_view kind, std::string_view gameId) {
    // The id depends on nothing but its two inputs, so it stays the same across restarts and when
    // the content is reordered. The kind keeps equal game ids of different lists apart: "node:x"
    // and "objective:x" are digested as different texts. Changing the format or the length would
    // orphan any id kept from before.
    return Digest(fmt::format("{}:{}", kind, gameId)).substr(0, 24);
}

bool MasterList::Add(std::string_view gameId, JsonValue row) {
    const std::string id = MasterId(kind, gameId);
    // The index is the place that the row is about to take, so it must be read before the push
    // below. A duplicate returns here with the list unchanged.
    if (!indices.try_emplace(id, rows.size()).second)
        return false;
    // Set last, so the id in the row agrees with the index whatever the caller put in.
    row.Set("_id", id);
    rows.push_back(std::move(row));
    return true;
}

const JsonValue* MasterList::Find(const std::string& id) const {
    const auto found = indices.find(id);
    // An unknown id gives null here, for callers that can go on without the row; Get refuses the
    // request with a 404 instead.
    return found == indices.end() ? nullptr : &rows[found->second];
}

const JsonValue& MasterList::Get(const std::string& id) const {
    const JsonValue* row = Find(id);
    if (!row)
        throw Refusal(Status::NotFound, fmt::format("There is no such {}.", kind));
    return *row;
}

MasterData::MasterData(const std::vector<std::filesystem::path>& contentRoots) {
    // Only for its loader, which knows the content's roots and bundles.
    engine::Application reader({.contentRoots = contentRoots, .logSink = [](auto, auto) {}});
    // Definitions reaches the loader through engine::Service, so the scope has to be open before
    // the first call and stay open to the last.
    const engine::Application::Scope scope(reader);

    for (const DataNode& item : Definitions("ItemScriptableObject", "itemId"))
        Add(items, item["itemId"],
            JsonValue::Object({{"model_id", item["itemId"].Scalar()}, {"name", TextField(item, "itemName")}}));
    for (const char* name : {"STR", "AGI", "VIT", "DEX", "INT", "LUK"})
        statistics.Add(name, JsonValue::Object({{"name", name}, {"statistics_id", MasterId("statistic", name)}}));
    AddSkills(skills);
    AddProficiencies(proficiencies);
    for (const DataNode& quest : Definitions("QuestScriptable", "quest_id"))
        Add(quests, quest["quest_id"], QuestRow(quest));
}

}  // namespace local_backend
