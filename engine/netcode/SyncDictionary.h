/*
 * Keeps a map in step between the server and its observers by sending each write as a small change
 * record. Set, Remove and Clear all end in Write, which applies the change locally and, unless
 * this is a client, sends it and raises the event. On the receiving side Handle reads such records
 * and puts them through the same Apply. A full state is a list of Set records, so it takes that
 * path too.
 */
#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/netcode/SyncValue.h"

namespace engine {

enum class DictionaryChange { Set, Remove, Clear };

/// A synchronised dictionary, in the order of insertion: `SyncDictionary<int, Text> worn{this};`.
/// A shared record travels when it is `Set`, so set it again after changing its fields.
template <class Key, class Value>
class SyncDictionary final : public SyncValue {
public:
    explicit SyncDictionary(NetworkComponent* owner) : SyncValue(owner, &Handle) {}

    const OrderedMap<Key, Value>& Entries() const { return entries; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    bool contains(const Key& key) const { return entries.contains(key); }
    const Value* Find(const Key& key) const { return entries.Find(key); }
    Value Get(const Key& key, Value fallback = {}) const { return entries.Get(key, std::move(fallback)); }

    // The old value is not compared, so setting an equal one is sent and announced again.
    void Set(Key key, Value value) { Write({DictionaryChange::Set, std::move(key), std::move(value)}); }
    void Remove(Key key) {
        if (contains(key))
            Write({DictionaryChange::Remove, std::move(key), {}});
    }
    void Clear() {
        if (!empty())
            Write({DictionaryChange::Clear, {}, {}});
    }

    /// Gets the change, the key, the new value (empty unless it was set) and whether this is the server.
    /// A new observer hears of every entry as `Set`.
    Event<DictionaryChange, const Key&, const Value&, bool> Changed;

private:
    struct Change {
        DictionaryChange kind;
        Key key;
        Value value;

        void Fields(auto&& field) {
            // The kind goes first because it decides what follows: a Remove carries its key but no
            // value, a Clear neither.
            field("kind", kind);
            if (kind != DictionaryChange::Clear)
                field("key", key);
            if (kind == DictionaryChange::Set)
                field("value", value);
        }
    };

    void Write(const Change& change) {
        Apply(change);
        // A client's own write ends here, with the entries changed but no event raised.
        if (OwningComponent().IsClient())
            return;
        // With no observers only the sending is skipped. Posting comes before the event, so a
        // write made by a handler goes out after this one.
        if (WireWriter body; BeginChange(body)) {
            body.Write(change);
            PostChange(body);
        }
        Changed.Raise(change.kind, change.key, change.value, true);
    }

    void Apply(const Change& change) {
        if (change.kind == DictionaryChange::Set)
            entries[change.key] = change.value;
        else if (change.kind == DictionaryChange::Remove)
            entries.erase(change.key);
        else
            entries.clear();
    }

    std::vector<Change> AsChanges() const {
        std::vector<Change> changes;
        for (const auto& [key, value] : entries)
            changes.push_back({DictionaryChange::Set, key, value});
        return changes;
    }

    static void Handle(SyncValue& base, Request request, WireWriter* writer, WireReader* reader) {
        auto& self = static_cast<SyncDictionary&>(base);
        switch (request) {
        case Request::WriteAll:
            writer->Write(self.AsChanges());
            break;
        case Request::ReadAll:
            // Drops entries that the sender no longer has. Nothing is raised here; that is left to
            // AnnounceAll.
            self.entries.clear();
            for (const Change& change : reader->Read<std::vector<Change>>())
                self.Apply(change);
            break;
        case Request::AnnounceAll:
            // Walks a copy, so a handler that writes to the dictionary does not upset the loop.
            for (const Change& change : self.AsChanges())
                self.Changed.Raise(change.kind, change.key, change.value, false);
            break;
        case Request::ReadChange:
            // A failed read leaves the entries as they were and raises nothing.
            if (const auto change = reader->Read<Change>(); !reader->Failed()) {
                self.Apply(change);
                self.Changed.Raise(change.kind, change.key, change.value, false);
            }
            break;
        }
    }

    OrderedMap<Key, Value> entries;
};

}  // namespace engine
