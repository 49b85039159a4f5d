#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ConnectionRecord;

/// Finds a connection's place in a flat list by its record's address, without reading the record. The loops over
/// every pair of an object and an observer read something of the observer each time; the records lie far apart,
/// each on a page of its own, so that reading them missed both the cache and the address translation nearly
/// every time, where this table and the list lie in a few pages. Finding is safe from several threads at once.
class RecordIndex {
public:
    static constexpr uint32_t none = UINT32_MAX;

    /// Empties it, with room for `count` records before it grows.
    void Reset(std::size_t count);
    /// Gives `record`, which it does not hold yet, the place `index`.
    void Add(const ConnectionRecord* record, uint32_t index);
    /// The place of `record`, or `none`.
    uint32_t Find(const ConnectionRecord* record) const;

private:
    struct Slot {
        const ConnectionRecord* record = nullptr;
        uint32_t index = none;
    };
    std::size_t Home(const ConnectionRecord* record) const;

    /// Open addressing, a power of two long and at most half full.
    std::vector<Slot> slots;
    int shift = 64;
    std::size_t held = 0;
};

}  // namespace engine
