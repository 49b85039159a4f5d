#pragma once

#include <map>
#include <string>

namespace engine {

class DataNode;

/// The device's key-value store, kept in the data folder. Changes are written at the end of their frame.
/// A damaged file is renamed aside, and the entries that can still be read are kept.
class Preferences {
public:
    Preferences();
    ~Preferences();

    bool Has(const std::string& key) const { return values.contains(key); }
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    void Remove(const std::string& key);
    void Clear();

    /// Writes pending changes now.
    void Save();

private:
    void Take(const DataNode& stored);
    void Salvage(const std::string& text, const std::string& fault);

    std::map<std::string, std::string> values;
    bool changed = false;
};

}  // namespace engine
