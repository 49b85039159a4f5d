#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/netcode/Connection.h"

namespace engine {

/// Where the connections' own objects are, sorted into squares of the ground, so that
/// those near a point are found without looking at the rest.
class ConnectionGrid {
public:
    struct Entry {
        Vec3 position;
        Connection connection;
        int64_t cell = 0;
    };
    /// What a rebuild is given: a connection is copied in only once its place is known.
    struct Placing {
        Vec3 position;
        const Connection* connection;
    };

    /// Keeps the room and the order of the last rebuild, so that one a frame allocates nothing once the crowd has
    /// come, and sorts little.
    void Rebuild(std::span<const Placing> all);
    /// Adds those with an object within `reach`; one with several may come more than once.
    void FindNear(Vec3 point, float reach, std::vector<const Connection*>& found) const;

private:
    std::vector<Entry> entries;                     // By cell, row after row.
    std::vector<std::pair<int64_t, size_t>> order;  // Cell and place in what was given.
};

}  // namespace engine
