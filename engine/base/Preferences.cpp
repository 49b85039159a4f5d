/*
 * Keeps the entries as strings in memory and mirrors them to one YAML file. The constructor loads
 * it, turning to line-by-line recovery when parsing fails. The typed getters and setters go
 * through `GetString` and `SetString`. `Save`, run in the Cleanup phase and by the destructor,
 * writes the whole map, but only when `changed` is set.
 */
#include "engine/base/Preferences.h"

#include <yaml-cpp/yaml.h>

#include <cmath>

#include "engine/base/Application.h"
#include "engine/base/DataNode.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"

namespace engine {
namespace {

std::filesystem::path StoreFile() {
    return DataFolder() / "preferences.yaml";
}

}  // namespace

Preferences::Preferences() {
    App().AddSystem(Phase::Cleanup, [this] { Save(); }, "preferences");
    const auto text = ReadFile(StoreFile());
    if (!text)
        return;
    try {
        Take(DataNode::Parse(*text, StoreFile()));
    } catch (const DataError& error) {
        Salvage(*text, error.what());
    }
}

void Preferences::Take(const DataNode& stored) {
    for (const auto& [key, value] : stored.Entries())
        values[key] = value.Scalar();
}

// `Take` may have stored some entries before it threw, so recovery starts from an empty map.
void Preferences::Salvage(const std::string& text, const std::string& fault) {
    // The file holds one entry a line, so a damaged line spoils only its own.
    values.clear();
    for (const std::string& line : Split(text, '\n')) {
        try {
            Take(DataNode::Parse(line, StoreFile()));
        } catch (const DataError&) {
            continue;
        }
    }
    Guarded("Keeping the damaged preferences aside", [&] {
        LogWarning("The stored preferences are damaged ({}): {} of them are kept, and the file is now {}", fault,
                   values.size(), KeepAside(StoreFile()).string());
        // Written again at once, or another fault could lose what was kept.
        changed = true;
    });
}

Preferences::~Preferences() {
    Save();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    return ParseNumber<int>(GetString(key)).value_or(fallback);
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    const float value = ParseNumber<float>(GetString(key)).value_or(fallback);
    // A stored infinity or NaN gives the fallback.
    return std::isfinite(value) ? value : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

void Preferences::SetFloat(const std::string& key, float value) {
    // fmt writes the shortest text that reads back as the same float: 0.1f is stored as 0.1.
    SetString(key, fmt::format("{}", value));
}

void Preferences::SetString(const std::string& key, std::string value) {
    // `Has` comes first because `values[key]` would insert the key; a new key set to an empty
    // string thus still counts as a change.
    changed |= !Has(key) || values[key] != value;
    values[key] = std::move(value);
}

void Preferences::Remove(const std::string& key) {
    changed |= values.erase(key) > 0;
}

void Preferences::Clear() {
    values.clear();
    changed = true;
}

void Preferences::Save() {
    if (!std::exchange(changed, false))
        return;
    YAML::Emitter out;
    // Double quotes escape line breaks inside a value, so an entry stays on one line, as `Salvage`
    // needs.
    out.SetStringFormat(YAML::DoubleQuoted);
    out << values << YAML::Newline;
    Guarded("Saving the preferences", [&] { WriteFileAtomically(StoreFile(), out.c_str()); });
}

}  // namespace engine
