// Unlocked skills, and one preset of four slots for each weapon type.

#include "services/backend/Route.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

// Slots are numbered from 1, so this is both the highest slot and the most entries that a preset
// may have.
constexpr int LastSlot = 4;

/// Appends the skill, unless it has left the content.
void AppendSkill(const Call& call, std::vector<JsonValue>& list, const JsonValue& id, const JsonValue& slot) {
    // Type and name come from the current content, so the database needs to hold no more than the
    // id.
    if (const JsonValue* skill = call.master.skills.Find(id.String()))
        list.push_back(JsonValue::Object(
            {{"_id", id}, {"skill_type", (*skill)["skill_type"]}, {"name", (*skill)["name"]}, {"slot", slot}}));
}

// Skills that the character already has are left as they are, so the game may send the same list
// again.
JsonValue Unlock(const Call& call) {
    const std::string character = call.CharacterInBody();
    for (const std::string& id : call.body.Texts("skill_unlocked"))
        call.database.Run("INSERT INTO skills VALUES (?, ?) ON CONFLICT DO NOTHING",
                          {character, call.master.skills.Get(id)["_id"]});
    return Accepted("Skills unlocked.");
}

JsonValue LoadUnlocked(const Call& call) {
    std::vector<JsonValue> skills;
    // Unlocked skills share the entry format of presets but sit in no slot, hence the slot 0,
    // which no preset can use.
    for (const JsonValue& id : call.database.Column("SELECT skill_id FROM skills WHERE character_id = ? ORDER BY rowid",
                                                    {call.CharacterInPath()}))
        AppendSkill(call, skills, id, 0);
    return WithData(std::move(skills));
}

// Returns the id held by the master data, after checking that the skill is a main one. Both preset
// writers depend on this check.
const JsonValue& MainSkillInBody(const Call& call) {
    const JsonValue& skill = call.master.skills.Get(call.body.Text("skill_master_id"));
    if (skill["skill_type"].String() != "Main")
        throw Refusal(Status::BadRequest, "A preset belongs to a weapon type's main skill.");
    return skill["_id"];
}

// Builds the list as it is stored: slot and skill id only. LoadPresets adds type and name when it
// reads the list back.
JsonValue SlotsInBody(const Call& call) {
    std::vector<JsonValue> slots;
    for (const Input& entry : call.body.Objects("preset_skill"))
        slots.push_back(JsonValue::Object({{"slot", entry.Integer("slot", 1, LastSlot)},
                                           {"skill_id", call.master.skills.Get(entry.Text("skill_id"))["_id"]}}));
    // The range check above looks at one entry at a time, so five entries with valid slots would
    // pass it; the number of entries is checked here.
    if (slots.size() > LastSlot)
        throw Refusal(Status::BadRequest, "A preset has at most four slots.");
    return slots;
}

// A game server that failed to load the presets takes an existing one for new; that replaces it.
JsonValue CreatePreset(const Call& call) {
    // On a conflict only the slots change. The new id is then dropped, and the preset keeps the
    // one that the game may already know.
    call.database.Run("INSERT INTO skill_presets VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET slots = ?4",
                      {NewId(), call.CharacterInBody(), MainSkillInBody(call), SlotsInBody(call)});
    return Accepted("Preset created.");
}

JsonValue UpdatePreset(const Call& call) {
    // Character, preset and main skill must all match, so a preset cannot be changed for another
    // character or moved to another main skill. Numbered placeholders let the slots come first in
    // the statement and last in the arguments.
    if (!call.database.Run(
            "UPDATE skill_presets SET slots = ?4 WHERE character_id = ?1 AND id = ?2 AND main_skill_id = ?3",
            {call.CharacterInBody(), call.body.Text("preset_skill_id"), MainSkillInBody(call), SlotsInBody(call)}))
        throw Refusal(Status::NotFound, "Preset not found.");
    return Accepted("Preset updated.");
}

JsonValue LoadPresets(const Call& call) {
    std::vector<JsonValue> presets;
    for (const JsonValue& row :
         call.database.Rows("SELECT id, main_skill_id, slots FROM skill_presets WHERE character_id = ? ORDER BY rowid",
                            {call.CharacterInPath()})) {
        // A skill that has left the content drops out of the list, while the preset itself is
        // still sent, if need be with an empty list.
        std::vector<JsonValue> skills;
        for (const JsonValue& slot : row["slots"].Elements())
            AppendSkill(call, skills, slot["skill_id"], slot["slot"]);
        presets.push_back(JsonValue::Object({{"_id", row["id"]},
                                             {"skill_master_id", row["main_skill_id"]},
                                             {"is_active", true},
                                             {"preset_skill", std::move(skills)}}));
    }
    return WithData(std::move(presets));
}

}  // namespace

Routes SkillRoutes() {
    return {
        {"PUT", "skill/unlocked", Access::GameServer, Unlock},
        {"GET", "skill/unlocked/*", Access::GameServer, LoadUnlocked},
        {"POST", "skill/preset/create", Access::GameServer, CreatePreset},
        {"PUT", "skill/preset/update", Access::GameServer, UpdatePreset},
        {"GET", "skill/preset/*", Access::GameServer, LoadPresets},
    };
}

}  // namespace local_backend
