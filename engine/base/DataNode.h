#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A fault in a data file. Its text begins with the file, line and field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value of a YAML document that remembers where it was written. Asking for the wrong kind
/// throws `DataError`; a null value counts as an empty list or map.
class DataNode {
public:
    enum class Kind { Null, Scalar, Sequence, Map };
    struct Entry;

    static DataNode Parse(std::string_view yaml, const std::string& fileName);
    static DataNode ParseFile(const std::filesystem::path& path);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsSequence() const { return kind == Kind::Sequence; }
    bool IsMap() const { return kind == Kind::Map; }

    const std::string& Scalar() const;
    const std::vector<DataNode>& Items() const;
    const std::vector<Entry>& Entries() const;
    /// The value under `key`; null if there is none or this is no map.
    const DataNode* Find(std::string_view key) const;
    /// The value under a key that must be there.
    const DataNode& operator[](std::string_view key) const;

    std::vector<DataNode>& EditItems();
    std::vector<Entry>& EditEntries();
    DataNode* Find(std::string_view key);
    DataNode& Set(std::string_view key, DataNode value);
    void Erase(std::string_view key);
    /// Lays `overrides` over this value: maps merge key by key, anything else is replaced.
    void Merge(const DataNode& overrides);
    /// A scalar with this value's place in the file.
    DataNode WithScalar(std::string text) const;

    /// "file:line: field"
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    friend class YamlReader;

    struct Origin {
        std::shared_ptr<const std::string> file;
        std::string field;
        int line = 0;
    };

    Kind kind = Kind::Null;
    std::string scalar;
    std::vector<DataNode> items;
    std::vector<Entry> entries;
    std::shared_ptr<const Origin> origin;
};

struct DataNode::Entry {
    std::string key;
    DataNode value;
};

}  // namespace engine
