// The quest book. The game only ever reports counts; steps and completion are worked out from them.

#include <algorithm>

#include "services/backend/Route.h"

namespace local_backend {
namespace {

// Whole division by this turns a time in seconds into a day number: 86399 gives 0 and 86400 gives
// 1.
constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

/// One character's counts for one quest, by objective master id.
class Progress {
public:
    // The steps are only referred to, so the quest must outlive this object. The counts are its
    // own copy to change.
    Progress(const JsonValue& quest, JsonValue counts)
        : steps(quest["objective_data"].Elements()), counts(std::move(counts)) {}

    const JsonValue& Counts() const { return counts; }
    // CurrentStep runs one past the last index once the last step is reached. A quest without
    // steps is complete from the start.
    bool IsComplete() const { return CurrentStep() == steps.size(); }

    /// A count for a step proves the steps before it, even if their writes are late or were lost.
    std::size_t CurrentStep() const {
        std::size_t current = 0;
        // With three steps that need 5 each and counts of 5, 0 and 2, the first step is reached
        // and moves current to 1. The count of 2 then pulls it to 2, where it stays because 2 is
        // short of 5.
        for (std::size_t step = 0; step < steps.size(); ++step) {
            const auto started = [&](const JsonValue& objective) { return Count(objective) > 0; };
            const auto reached = [&](const JsonValue& objective) { return Count(objective) >= Required(objective); };
            if (std::ranges::any_of(Objectives(step), started))
                current = step;
            // Only the step that is current can hand on to the next, so this test must follow the
            // one above, which may just have made it current.
            if (current == step && std::ranges::all_of(Objectives(step), reached))
                current = step + 1;
        }
        return current;
    }

    /// Keeps the highest count, since writes repeat and overtake each other. False for an unknown objective.
    bool Record(const std::string& id, int count) {
        const JsonValue* objective = FindObjective(id);
        // The count is stored under the master id even when the caller gave the other id, because
        // Count looks it up there. A report of 3 after one of 5 leaves 5.
        if (objective)
            counts.Set((*objective)["_id"].String(), std::max<std::int64_t>(count, Count(*objective)));
        return objective != nullptr;
    }

    /// The objective lists of the steps up to the current one.
    JsonValue Describe() const {
        // Call this only for a quest that is not complete: the loop includes the current step, and
        // for a complete quest that index lies past the end.
        const std::size_t current = CurrentStep();
        std::vector<JsonValue> lists;
        for (std::size_t step = 0; step <= current; ++step) {
            std::vector<JsonValue> list;
            for (const JsonValue& objective : Objectives(step)) {
                // Steps already passed show their full amount, whatever was recorded, so that they
                // agree with what CurrentStep concluded.
                const std::int64_t count = step < current ? Required(objective) : Count(objective);
                list.push_back(JsonValue::Object({{"objective_id", objective["objective_id"]},
                                                  {"objective_progress", count},
                                                  {"is_complete", count >= Required(objective)}}));
            }
            lists.push_back(JsonValue::Object({{"objective_list", std::move(list)}}));
        }
        return lists;
    }

private:
    const std::vector<JsonValue>& Objectives(std::size_t step) const {
        return steps[step]["objective_list"].Elements();
    }
    static std::int64_t Required(const JsonValue& objective) { return objective["required_amount"].Integer(); }

    std::int64_t Count(const JsonValue& objective) const {
        // An objective that has not been reported yet has no entry, which counts as 0.
        const JsonValue& count = counts[objective["_id"].String()];
        return count.IsNull() ? 0 : count.Integer();
    }

    /// Daily quests name the target instead of the master id; the current step has the first claim to it.
    const JsonValue* FindObjective(const std::string& id) const {
        const std::size_t current = CurrentStep();
        // The search starts at the current step and wraps around: with three steps and current 1
        // it goes 1, 2, 0. For a complete quest the remainder brings it back to step 0.
        for (std::size_t i = 0; i < steps.size(); ++i)
            for (const JsonValue& objective : Objectives((current + i) % steps.size()))
                if (objective["_id"].String() == id || objective["objective_id"].String() == id)
                    return &objective;
        return nullptr;
    }

    const std::vector<JsonValue>& steps;
    JsonValue counts;
};

/// Finds the quest that the body names, a daily one by its game id, and puts it into the book if need be.
const JsonValue& HoldQuestInBody(const Call& call, const std::string& character) {
    const std::string id = call.body.Text("quest_master_id");
    const JsonValue* byGameId = call.master.quests.FindByGameId(id);
    const JsonValue& quest = byGameId ? *byGameId : call.master.quests.Get(id);
    // The callers update this row next, so it has to exist. One that is already there keeps its
    // flags and counts.
    call.database.Run("INSERT INTO quests (character_id, quest_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                      {character, quest["_id"]});
    return quest;
}

JsonValue UpdateFlags(const Call& call) {
    const std::string character = call.CharacterInBody();
    const JsonValue& quest = HoldQuestInBody(call, character);
    call.database.Run("UPDATE quests SET is_track = ?, is_pin = ? WHERE character_id = ? AND quest_id = ?",
                      {call.body.Flag("is_track"), call.body.Flag("is_pin"), character, quest["_id"]});
    return Accepted("Quest updated.");
}

// Reads the stored counts, merges the reported one into them and writes the whole set back.
JsonValue UpdateCount(const Call& call) {
    const std::string character = call.CharacterInBody();
    const JsonValue& quest = HoldQuestInBody(call, character);
    Progress progress(quest, call.database.Value("SELECT counts FROM quests WHERE character_id = ? AND quest_id = ?",
                                                 {character, quest["_id"]}));
    // Refuses before anything is written to the counts. The throw also undoes the row that
    // HoldQuestInBody may have added.
    if (!progress.Record(call.body.Text("objective_id"), call.body.Integer("objective_progress")))
        throw Refusal(Status::NotFound, "The quest has no such objective.");

    // The time is renewed by a report that raises nothing too; LoadBook uses it to tell whether a
    // daily quest was done today.
    call.database.Run("UPDATE quests SET counts = ?, counted_at = ? WHERE character_id = ? AND quest_id = ?",
                      {progress.Counts(), call.now, character, quest["_id"]});
    return Accepted("Progress updated.");
}

JsonValue LoadBook(const Call& call) {
    const std::string character = call.CharacterInPath();
    std::vector<JsonValue> completed;
    std::vector<JsonValue> held;
    for (const JsonValue& row :
         call.database.Rows("SELECT * FROM quests WHERE character_id = ? ORDER BY rowid", {character})) {
        const JsonValue& id = row["quest_id"];
        const JsonValue* quest = call.master.quests.Find(id.String());
        // A quest that has left the content is passed over, but its row stays.
        if (!quest)
            continue;

        const Progress progress(*quest, row["counts"]);
        // Days are compared, not a span of 24 hours: a count at 172700 falls on day 1 and a load
        // at 172900 on day 2, so it is not today's.
        const bool countedToday = row["counted_at"].Integer() / SecondsPerDay >= call.now / SecondsPerDay;
        // This test comes first because Describe needs an unfinished quest. It also means that an
        // unfinished daily quest keeps its counts overnight.
        if (!progress.IsComplete())
            held.push_back(JsonValue::Object({{"_id", id},
                                              {"quest_master_id", id},
                                              {"is_track", row["is_track"]},
                                              {"is_pin", row["is_pin"]},
                                              {"progress", static_cast<int>(progress.CurrentStep())},
                                              {"countdownTime", (*quest)["countdown_time"]},
                                              {"objective_data", progress.Describe()}}));
        else if ((*quest)["type"].String() != "dailyQuest" || countedToday)
            completed.push_back(id);
        else  // Yesterday's daily quest can be done again.
            call.database.Run("DELETE FROM quests WHERE character_id = ? AND quest_id = ?", {character, id});
    }
    return WithData(JsonValue::Object({{"complete_quest", std::move(completed)}, {"current_quest", std::move(held)}}));
}

}  // namespace

Routes QuestRoutes() {
    return {
        {"GET", "quest/player/*", Access::GameServer, LoadBook},
        {"PUT", "quest/current/update", Access::GameServer, UpdateFlags},
        {"PUT", "quest/progress/update", Access::GameServer, UpdateCount},
    };
}

}  // namespace local_backend
