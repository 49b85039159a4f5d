// Proficiencies and their nodes. Points are never stored: each level after the first earns one, and
// the nodes' levels say how many are spent.

#include <algorithm>

#include "services/backend/Route.h"

namespace local_backend {
namespace {

bool IsSpecial(const JsonValue& node) {
    return node["node_type"].String() == "special";
}

/// Null for a node that has not been opened.
JsonValue NodeLevel(const Call& call, const std::string& character, const JsonValue& node) {
    return call.database.Value("SELECT level FROM proficiency_nodes WHERE character_id = ? AND node_id = ?",
                               {character, node["_id"]});
}

/// The character's state in a proficiency, as the game loads it; nothing when it is not unlocked.
std::optional<JsonValue> Describe(const Call& call, const std::string& character, const JsonValue& proficiency) {
    auto state = call.database.Row(
        "SELECT level, experience AS exp FROM proficiencies WHERE character_id = ? AND proficiency_id = ?",
        {character, proficiency["_id"]});
    if (!state)
        return std::nullopt;

    const std::vector<JsonValue>& tree = proficiency["node_list"].Elements();
    std::vector<JsonValue> nodes;
    std::int64_t used = 0;
    for (const JsonValue& node : tree) {
        // The game takes any special node that is listed as obtained, whatever its level.
        const JsonValue level = NodeLevel(call, character, node);
        if (level.IsNull() || (IsSpecial(node) && level.Integer() == 0))
            continue;
        nodes.push_back(JsonValue::Object({{"level", level}, {"proficiencies_node_id", node["_id"]}}));
        for (const JsonValue& stage : node["level_stage"].Elements())
            used += stage["level"].Integer() <= level.Integer() ? stage["point"].Integer() : 0;
    }

    const std::int64_t earned = tree.empty() ? 0 : (*state)["level"].Integer() - 1;
    state->Set("name", proficiency["name"]);
    state->Set("proficiencies_type", proficiency["name"]);
    state->Set("point", std::max<std::int64_t>(earned - used, 0));
    state->Set("used_point", used);
    state->Set("unlocked_nodes", std::move(nodes));
    return state;
}

JsonValue Load(const Call& call) {
    const std::string character = call.CharacterInPath();
    std::vector<JsonValue> held;
    for (const JsonValue& proficiency : call.master.proficiencies.Rows())
        if (auto state = Describe(call, character, proficiency))
            held.push_back(std::move(*state));
    return WithData(std::move(held));
}

const JsonValue& ProficiencyIdInBody(const Call& call) {
    return call.master.proficiencies.Get(call.body.Text("proficiency_id"))["_id"];
}

JsonValue Unlock(const Call& call) {
    call.database.Run("INSERT INTO proficiencies (character_id, proficiency_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                      {call.CharacterInBody(), ProficiencyIdInBody(call)});
    return Accepted("Proficiency unlocked.");
}

// Several level-ups at once send their writes side by side, and the one for level 2 waits for the
// unlock. So a write may come before the unlock, and one for a lower level is merely late.
JsonValue Update(const Call& call) {
    call.database.Run(
        "INSERT INTO proficiencies VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET level = ?3, experience = ?4 WHERE "
        "level <= ?3",
        {call.CharacterInBody(), ProficiencyIdInBody(call), call.body.Integer("level", 1), call.body.Number("exp")});
    return Accepted("Proficiency updated.");
}

const JsonValue& NodeInBody(const Call& call, const JsonValue& proficiency) {
    const std::string id = call.body.Text("proficiency_node_id");
    for (const JsonValue& node : proficiency["node_list"].Elements())
        if (node["_id"].String() == id)
            return node;
    throw Refusal(Status::NotFound, "The proficiency has no such node.");
}

// The game sends a node that it has not bought before twice: the first request opens the node at
// level 0 for nothing, and each later one buys a level.
JsonValue UpgradeNode(const Call& call) {
    const std::string character = call.CharacterInBody();
    const JsonValue& proficiency = call.master.proficiencies.Get(call.body.Text("proficiencies_master_id"));
    const JsonValue& node = NodeInBody(call, proficiency);
    const auto state = Describe(call, character, proficiency);
    if (!state)
        return Declined("The proficiency is not unlocked.");

    const std::vector<JsonValue>& stages = node["level_stage"].Elements();
    const JsonValue level = NodeLevel(call, character, node);
    if (level.IsNull()) {
        call.database.Run("INSERT INTO proficiency_nodes (character_id, node_id) VALUES (?, ?)",
                          {character, node["_id"]});
    } else if (const auto next = static_cast<std::size_t>(level.Integer()); next < stages.size()) {
        if ((*state)["point"].Integer() < stages[next]["point"].Integer())
            return Declined("Not enough points.");
        call.database.Run("UPDATE proficiency_nodes SET level = level + 1 WHERE character_id = ? AND node_id = ?",
                          {character, node["_id"]});
    } else if (!IsSpecial(node)) {  // Asking again for a special node is a retry, and succeeds.
        return Declined("The node is at its highest level.");
    }
    std::optional<JsonValue> changed = Describe(call, character, proficiency);
    if (!changed)
        return Declined("The proficiency is not unlocked.");
    return WithData(std::move(*changed));
}

}  // namespace

Routes ProficiencyRoutes() {
    return {
        {"GET", "proficiencies/unlocked/*", Access::GameServer, Load},
        {"POST", "proficiencies/unlock", Access::GameServer, Unlock},
        {"PUT", "proficiencies/update", Access::GameServer, Update},
        {"PUT", "proficiencies/node/upgrade", Access::GameServer, UpgradeNode},
    };
}

}  // namespace local_backend
