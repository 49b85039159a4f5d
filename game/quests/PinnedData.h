#pragma once

#include "game/core/Engine.h"

/// A pin that a player has placed on the map.
struct PinnedData {
    static constexpr bool HasNullFlag = true;
    /// For one character.
    static constexpr std::size_t MaxPins = 100;
    /// What a player may type as a name, and the room that the server grants for it.
    static constexpr int MaxNameLength = 24;
    static constexpr std::size_t MaxTextBytes = 256;

    Text Id;
    Text name;
    /// Names its icon.
    Text type;
    Vec3 pinPos{0};

    FIELDS(Id, name, type, pinPos)
};
