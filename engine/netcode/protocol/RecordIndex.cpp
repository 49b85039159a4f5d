/*
 * Finds an index by a record's address, through hashing and linear probing. Add moves all entries
 * into a table twice as long before it would pass half full. The empty slots this leaves end every
 * search.
 */
#include "engine/netcode/protocol/RecordIndex.h"

#include <algorithm>
#include <bit>

namespace engine {

void RecordIndex::Reset(std::size_t count) {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, 2 * count));
    if (slots.size() == size)
        std::ranges::fill(slots, Slot{});
    else
        slots.assign(size, Slot{});
    shift = 64 - std::countr_zero(size);
    held = 0;
}

std::size_t RecordIndex::Home(const ConnectionRecord* record) const {
    // Records come from the allocator 16 bytes apart at least, so the bits below are the same for all.
    return (uint64_t{reinterpret_cast<uintptr_t>(record)} >> 4) * 0x9E3779B97F4A7C15u >> shift;
}

void RecordIndex::Add(const ConnectionRecord* record, uint32_t index) {
    // The ninth record in 16 slots would need 18, so the table is rebuilt with 32 first.
    if (2 * (held + 1) > slots.size()) {
        const std::vector<Slot> old = std::move(slots);
        Reset(old.size());
        for (const Slot& slot : old)
            if (slot.record)
                Add(slot.record, slot.index);
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t at = Home(record);
    while (slots[at].record)
        at = (at + 1) & mask;
    slots[at] = {record, index};
    ++held;
}

uint32_t RecordIndex::Find(const ConnectionRecord* record) const {
    // Until the first Reset or Add the shift is 64, too wide for a 64-bit value, and there is no
    // slot to probe.
    if (slots.empty())
        return none;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = Home(record); slots[at].record; at = (at + 1) & mask)
        if (slots[at].record == record)
            return slots[at].index;
    return none;
}

}  // namespace engine
