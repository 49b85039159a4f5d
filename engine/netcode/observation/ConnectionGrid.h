#pragma once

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

    void Rebuild(std::vector<Entry> all);
    /// Adds those with an object within `reach`; one with several may come more than once.
    void FindNear(Vec3 point, float reach, std::vector<const Connection*>& found) const;

private:
    std::vector<Entry> entries;  // By cell, row after row.
};

}  // namespace engine
