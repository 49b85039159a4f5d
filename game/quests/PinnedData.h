#pragma once

#include "game/core/Engine.h"

/// A pin that a player has placed on the map.
struct PinnedData {
    static constexpr bool HasNullFlag = true;

    Text Id;
    Text name;
    /// Names its icon.
    Text type;
    Vec3 pinPos{0};

    FIELDS(Id, name, type, pinPos)
};
