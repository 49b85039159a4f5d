#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// Drops the entries of a hash map for which `gone` holds, from one of `shares` stretches of its buckets in turn,
/// `next` keeping the place between calls: while the map keeps its size, each entry is looked at once in every
/// `shares` calls, and a call walks that share of the map rather than all of it. For a cache whose lookups already
/// pass over what is gone, so that what went is only let go of a little later.
template <class Map, class Gone>
void SweepShare(Map& map, std::size_t& next, std::size_t shares, const Gone& gone) {
    const std::size_t buckets = map.bucket_count();
    if (next >= buckets)
        next = 0;
    const std::size_t end = std::min(buckets, next + (buckets + shares - 1) / shares);
    std::vector<typename Map::key_type> dropped;
    for (std::size_t bucket = next; bucket < end; ++bucket)
        for (auto entry = map.begin(bucket); entry != map.end(bucket); ++entry)
            if (gone(*entry))
                dropped.push_back(entry->first);
    for (const auto& key : dropped)
        map.erase(key);
    next = end;
}

}  // namespace engine
