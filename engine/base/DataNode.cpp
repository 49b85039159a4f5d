/*
 * Turns YAML text into a tree of values that each remember their file, line and field, and gives
 * checked access to that tree. Parsing builds the whole tree recursively and converts the YAML
 * library's exceptions, so bad syntax and a value of the wrong kind both reach the caller as a
 * `DataError`. Accessors check the kind before they hand out contents, and the editing ones turn a
 * null into the container asked for.
 */
#include "engine/base/DataNode.h"

#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "engine/base/Files.h"

namespace engine {

class YamlReader {
public:
    explicit YamlReader(const std::string& fileName) : file(std::make_shared<const std::string>(fileName)) {}

    DataNode Read(const YAML::Node& yaml, const std::string& field, int line, int depth) const {
        DataNode node;
        // The place is set before anything can fail, because `Fail` puts it in front of its
        // message.
        node.origin = std::make_shared<DataNode::Origin>(DataNode::Origin{file, field, line});
        // An alias can make a document contain itself.
        if (depth > MaxDepth)
            node.Fail("nested too deeply");

        // A YAML null matches none of the branches and stays `Kind::Null`.
        if (yaml.IsScalar()) {
            node = node.WithScalar(yaml.Scalar());
        } else if (yaml.IsSequence()) {
            // Items have no key of their own, so they carry the list's field name with their own
            // line.
            node.kind = DataNode::Kind::Sequence;
            for (const YAML::Node& item : yaml)
                node.items.push_back(Read(item, field, item.Mark().line + 1, depth + 1));
        } else if (yaml.IsMap()) {
            node.kind = DataNode::Kind::Map;
            for (const auto& entry : yaml) {
                const std::string& key = entry.first.Scalar();
                DataNode value = Read(entry.second, key, entry.first.Mark().line + 1, depth + 1);
                // Looked up before the entry is added, so the second of two equal keys is the one
                // reported.
                if (node.Find(key))
                    value.Fail("given twice");
                node.entries.push_back({key, std::move(value)});
            }
        }
        return node;
    }

private:
    static constexpr int MaxDepth = 100;

    // One copy of the name, shared by the origins of all nodes read from the file.
    std::shared_ptr<const std::string> file;
};

DataNode DataNode::Parse(std::string_view yaml, const std::string& fileName) {
    try {
        return YamlReader(fileName).Read(YAML::Load(std::string(yaml)), "", 1, 0);
    } catch (const YAML::Exception& error) {
        // The library counts lines from 0.
        throw DataError(fmt::format("{}:{}: {}", fileName, error.mark.line + 1, error.msg));
    }
}

DataNode DataNode::ParseFile(const std::filesystem::path& path) {
    const auto text = ReadFile(path);
    if (!text)
        throw DataError(fmt::format("{}: cannot be read", path.string()));
    return Parse(*text, path);
}

const std::string& DataNode::Scalar() const {
    if (!IsScalar())
        Fail("expected a single value");
    return scalar;
}

const std::vector<DataNode>& DataNode::Items() const {
    if (!IsSequence() && !IsNull())
        Fail("expected a list");
    return items;
}

const std::vector<DataNode::Entry>& DataNode::Entries() const {
    if (!IsMap() && !IsNull())
        Fail("expected keys with values");
    return entries;
}

std::vector<DataNode>& DataNode::EditItems() {
    // Called for its check alone: a scalar or map throws here, so only a null changes its kind
    // below.
    Items();
    kind = Kind::Sequence;
    return items;
}

std::vector<DataNode::Entry>& DataNode::EditEntries() {
    Entries();
    kind = Kind::Map;
    return entries;
}

// Entries keep the order of the file and are searched one by one. The pointer is good until an
// entry is added or erased.
const DataNode* DataNode::Find(std::string_view key) const {
    for (const Entry& entry : entries)
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}

DataNode* DataNode::Find(std::string_view key) {
    // Without `as_const` this overload would call itself for ever.
    return const_cast<DataNode*>(std::as_const(*this).Find(key));
}

const DataNode& DataNode::operator[](std::string_view key) const {
    const DataNode* value = Find(key);
    if (!value)
        Fail(fmt::format("\"{}\" is missing", key));
    return *value;
}

DataNode& DataNode::Set(std::string_view key, DataNode value) {
    // An existing key keeps its position; a new one goes to the end. On a scalar or a list,
    // `EditEntries` throws.
    if (DataNode* existing = Find(key))
        return *existing = std::move(value);
    return EditEntries().emplace_back(Entry{std::string(key), std::move(value)}).value;
}

void DataNode::Erase(std::string_view key) {
    std::erase_if(entries, [&](const Entry& entry) { return entry.key == key; });
}

// Laying {b: {d: 3}} over {a: 1, b: {c: 2}} gives {a: 1, b: {c: 2, d: 3}}. Lists are not joined,
// and a null override replaces a whole map.
void DataNode::Merge(const DataNode& overrides) {
    if (!IsMap() || !overrides.IsMap()) {
        *this = overrides;
        return;
    }
    // Later complaints about the merged map, such as a missing key, then point at the overriding
    // file.
    origin = overrides.origin;
    for (const auto& [key, value] : overrides.entries) {
        if (DataNode* existing = Find(key))
            existing->Merge(value);
        else
            Set(key, value);
    }
}

DataNode DataNode::WithScalar(std::string text) const {
    DataNode node;
    node.kind = Kind::Scalar;
    node.scalar = std::move(text);
    node.origin = origin;
    return node;
}

// Gives "items.yaml:12: price", or "items.yaml:12" where the field is empty, as at the root. A
// node built in code has no origin.
std::string DataNode::Where() const {
    if (!origin)
        return "(no file)";
    return fmt::format("{}:{}{}{}", *origin->file, origin->line, origin->field.empty() ? "" : ": ", origin->field);
}

void DataNode::Fail(std::string_view problem) const {
    throw DataError(fmt::format("{}: {}", Where(), problem));
}

}  // namespace engine
