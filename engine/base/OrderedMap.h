#pragma once

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// A map that iterates in the order of insertion, for where that order can be seen.
/// Look-up is constant, erasing linear; inserting and erasing invalidate iterators.
template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    bool contains(const Key& key) const { return positions.contains(key); }

    /// The value under `key`, or null.
    const Value* Find(const Key& key) const {
        const auto found = positions.find(key);
        return found == positions.end() ? nullptr : &entries[found->second].second;
    }
    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    /// A copy of the value under `key`, or `fallback`.
    Value Get(const Key& key, Value fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }

    const Value& at(const Key& key) const { return entries[positions.at(key)].second; }
    Value& at(const Key& key) { return entries[positions.at(key)].second; }

    Value& operator[](const Key& key) {
        if (!contains(key))
            TryAdd(key, Value{});
        return at(key);
    }

    /// Adds the entry unless the key is taken.
    bool TryAdd(const Key& key, Value value) {
        const bool added = positions.try_emplace(key, entries.size()).second;
        if (added)
            entries.emplace_back(key, std::move(value));
        return added;
    }

    bool erase(const Key& key) {
        const auto found = positions.find(key);
        if (found == positions.end())
            return false;
        const std::size_t position = found->second;
        positions.erase(found);
        entries.erase(entries.begin() + position);
        for (std::size_t i = position; i < entries.size(); ++i)
            positions[entries[i].first] = i;
        return true;
    }

    void clear() {
        entries.clear();
        positions.clear();
    }

    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const Entry& entry : entries)
            values.push_back(entry.second);
        return values;
    }

private:
    std::vector<Entry> entries;
    std::unordered_map<Key, std::size_t> positions;
};

}  // namespace engine
