#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"

namespace local_backend {

using engine::JsonValue;

/// The id of a definition. It depends on nothing else, so stored rows survive changes to the content.
std::string MasterId(std::string_view kind, std::string_view gameId);

/// Definitions of one kind, in the form that game servers load them, found by their "_id".
class MasterList {
public:
    explicit MasterList(std::string kind) : kind(std::move(kind)) {}

    /// Gives the row its "_id". False if the game id is taken.
    bool Add(std::string_view gameId, JsonValue row);

    const std::vector<JsonValue>& Rows() const { return rows; }
    const JsonValue* Find(const std::string& id) const;
    const JsonValue* FindByGameId(std::string_view gameId) const { return Find(MasterId(kind, gameId)); }
    /// Refuses the request if the id is unknown.
    const JsonValue& Get(const std::string& id) const;

private:
    std::string kind;
    std::vector<JsonValue> rows;
    std::map<std::string, std::size_t> indices;
};

/// The master lists, derived from the content that the game itself loads.
class MasterData {
public:
    /// Throws, with the file, line and field, if a definition is faulty.
    explicit MasterData(const std::vector<std::filesystem::path>& contentRoots);

    MasterList items{"item"};
    MasterList skills{"skill"};
    MasterList statistics{"statistic"};
    MasterList proficiencies{"proficiency"};
    MasterList quests{"quest"};
};

}  // namespace local_backend
