// Characters with their attributes, position, statistics and teleport points.

#include <algorithm>

#include "services/backend/Route.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

// Slots are numbered from 0, so an account holds at most three characters, one in each of the
// slots 0, 1 and 2.
constexpr int LastSlot = 2;
// Counted in characters of UTF-8 text, not in bytes. The message in NameProblem spells the number
// out, so the two must change together.
constexpr int LongestName = 32;
// ReadAppearance names this limit in words in its refusal, so a new value needs a new message too.
constexpr std::size_t AppearanceParts = 6;

/// Why the name cannot be had, or nothing.
std::string_view NameProblem(const Call& call, const std::string& name) {
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx. Leaving those out
    // counts characters: "é" is the bytes C3 A9, of which only C3 counts, so it is one letter. A
    // name of 32 letters may therefore take up to 128 bytes.
    const auto letters = std::ranges::count_if(name, [](unsigned char c) { return (c & 0xC0) != 0x80; });
    // An empty name leaves here, which the next check relies on: front() and back() need at least
    // one byte.
    if (letters == 0 || letters > LongestName)
        return "A name has 1 to 32 letters.";
    // The bytes are compared as unsigned char. Where char is signed, the bytes of a letter such as
    // "é" would be negative, and so below the blank, and the name would be refused as holding
    // control characters.
    if (name.front() == ' ' || name.back() == ' ' || std::ranges::any_of(name, [](unsigned char c) { return c < ' '; }))
        return "A name has no control characters and no blank at either end.";
    // The search is not limited to the caller's account: a name is taken whoever owns the
    // character.
    if (call.database.Row("SELECT 1 FROM characters WHERE name = ?", {name}))
        return "That name is already taken.";
    // An empty view means that the name can be had, and both callers test for it with empty(). The
    // other results are views of string literals, so they stay valid after the return.
    return {};
}

// Only answers the question and reserves nothing. The name may go to someone else before the
// character is made, which is why Create runs NameProblem again.
JsonValue CheckName(const Call& call) {
    const std::string_view problem = NameProblem(call, call.body.OptionalText("character_name"));
    return problem.empty() ? Accepted("The name is available.") : Declined(problem);
}

// Builds the array that Create stores in the appearance column. Only the three named fields are
// copied from each part, so anything else that the request holds there is not stored.
JsonValue ReadAppearance(const Input& body) {
    std::vector<JsonValue> parts;
    for (const Input& part : body.Objects("appearance"))
        parts.push_back(JsonValue::Object({{"type_data", part.OptionalText("type_data")},
                                           {"appearance_id", part.OptionalText("appearance_id")},
                                           {"color", part.OptionalText("color")}}));
    if (parts.size() > AppearanceParts)
        throw Refusal(Status::BadRequest, "An appearance has at most six parts.");
    return parts;
}

// The game tells success from the exact wording of this reply and of the deletion's.
JsonValue Create(const Call& call) {
    // The name is checked before the slot, so a request that fails on both is told about the name.
    // CheckName answers a bad name with an ordinary reply, but here it is a refusal with a
    // conflict status.
    const std::string name = call.body.OptionalText("name");
    const int slot = call.body.Integer("slot_number", 0, LastSlot);
    if (const std::string_view problem = NameProblem(call, name); !problem.empty())
        throw Refusal(Status::Conflict, std::string(problem));
    // The slot is looked up within the account only; other accounts use the same slot numbers.
    if (call.database.Row("SELECT 1 FROM characters WHERE account_id = ? AND slot = ?", {call.account, slot}))
        throw Refusal(Status::Conflict, "That slot already holds a character.");

    // The columns for level, experience, health, mana and the others that Load reads are not named
    // here, so a new character starts with the table's defaults for them.
    call.database.Run(
        "INSERT INTO characters (id, account_id, name, slot, gender, appearance) VALUES (?, ?, ?, ?, ?, ?)",
        {NewId(), call.account, name, slot, call.body.Integer("gender", 1, 2), ReadAppearance(call.body)});
    return Accepted("Character created successfully.");
}

JsonValue Delete(const Call& call) {
    call.database.Run("DELETE FROM characters WHERE id = ?", {call.CharacterInPath()});
    return Accepted("Character deleted successfully.");
}

// Builds the reply from one row, whose column aliases are the reply's keys, and then adds the list
// of teleport points, which has a table of its own. Renaming an alias renames a key that the
// receiver reads.
JsonValue Load(const Call& call) {
    const std::string character = call.CharacterInPath();
    // The maxima are a new character's: the game server works the real ones out from the level.
    JsonValue data = call.database.ExistingRow(
        "SELECT account_id AS player_id, name, id AS _id, slot AS slot_number, experience AS current_experience,"
        "       level AS current_level, 100 AS max_hp, 100 AS max_mp, health AS current_hp, mana AS current_mp,"
        "       farming_point AS fp_point, gender, appearance AS appearances, position AS last_position "
        "FROM characters WHERE id = ?",
        {character});
    data.Set(
        "teleport_node_unlocked",
        call.database.Column("SELECT teleport_id FROM teleports WHERE character_id = ? ORDER BY rowid", {character}));
    return WithData(std::move(data));
}

// Overwrites the five values with those in the body. They are totals, not differences, so sending
// the same request twice leaves the same row.
JsonValue UpdateAttributes(const Call& call) {
    const Input& body = call.body;
    // The numbered parameters let the id come first in the list of values although the statement
    // uses it last. A new column needs its number and its place in the list to agree.
    call.database.Run(
        "UPDATE characters SET level = ?2, experience = ?3, health = ?4, mana = ?5, farming_point = ?6 WHERE id = ?1",
        {call.CharacterInBody(), body.Integer("current_level", 1), body.Number("current_experience"),
         body.Number("current_hp"), body.Number("current_mp"), body.Integer("fp_point")});
    return Accepted("Attributes updated.");
}

JsonValue UpdatePosition(const Call& call) {
    const std::string character = call.CharacterInPath();
    // The three coordinates go into one column as a single JSON object, which Load hands back as
    // last_position.
    const JsonValue position =
        JsonValue::Object({{"x", call.body.Number("x")}, {"y", call.body.Number("y")}, {"z", call.body.Number("z")}});
    call.database.Run("UPDATE characters SET position = ? WHERE id = ?", {position, character});
    return Accepted("Position updated.");
}

// Starts from the statistics in the content and looks up the character's value for each one. A
// statistic that the character has no row for still appears, with the value 0, and a stored one
// that the content no longer names is left out.
JsonValue LoadStatistics(const Call& call) {
    const std::string character = call.CharacterInPath();
    std::vector<JsonValue> statistics = call.master.statistics.Rows();
    // Without a matching row, max() still gives one row, holding null, which coalesce turns into
    // 0. With a stored value of 5 the result is 5. A plain SELECT of the value would give no row
    // at all for a new character.
    for (JsonValue& statistic : statistics)
        statistic.Set("value", call.database.Value(
                                   "SELECT coalesce(max(value), 0) FROM statistics WHERE character_id = ? AND name = ?",
                                   {character, statistic["name"]}));

    return WithData(JsonValue::Object({
        {"point", call.database.Value("SELECT statistic_point FROM characters WHERE id = ?", {character})},
        {"statistics", std::move(statistics)},
    }));
}

// Sets the points and the listed statistics to the given totals. Statistics that the list does not
// mention keep their values.
JsonValue UpdateStatistics(const Call& call) {
    const std::string character = call.CharacterInBody();
    call.database.Run("UPDATE characters SET statistic_point = ? WHERE id = ?",
                      {call.body.Integer("point"), character});
    for (const Input& entry : call.body.Objects("statistics")) {
        // The request names a statistic by its id, but the row is stored under its name, because
        // LoadStatistics searches by name.
        const JsonValue& statistic = call.master.statistics.Get(entry.Text("statistics_id"));
        call.database.Run("REPLACE INTO statistics VALUES (?, ?, ?)",
                          {character, statistic["name"], entry.Integer("value")});
    }
    return Accepted("Statistics updated.");
}

// Unlocking a point that the character already has changes nothing and is answered as a success,
// so the request may be repeated.
JsonValue UnlockTeleport(const Call& call) {
    call.database.Run("INSERT INTO teleports VALUES (?, ?) ON CONFLICT DO NOTHING",
                      {call.CharacterInBody(), call.body.Text("teleport_id")});
    return Accepted("Teleport point unlocked.");
}

}  // namespace

// The name check needs only a token; the routes that read or change a character are for the game
// server. Deleting and loading share one path and differ only in the HTTP method.
Routes CharacterRoutes() {
    return {
        {"POST", "player-character/name-availability", Access::Token, CheckName},
        {"POST", "player-character/create", Access::GameServer, Create},
        {"DELETE", "player-character/*", Access::GameServer, Delete},
        {"GET", "player-character/*", Access::GameServer, Load},
        {"PUT", "player-character/value/update", Access::GameServer, UpdateAttributes},
        {"PUT", "player-character/update-position/*", Access::GameServer, UpdatePosition},
        {"GET", "statistics/*", Access::GameServer, LoadStatistics},
        {"PUT", "statistics/update", Access::GameServer, UpdateStatistics},
        {"PUT", "map/teleport-node/unlock", Access::GameServer, UnlockTeleport},
    };
}

}  // namespace local_backend
