#pragma once

#include "game/core/Engine.h"
#include "game/progression/Stat.h"

/// A stat and an amount: the unit of every list of stats.
struct StatStruct {
    static constexpr bool HasNullFlag = true;

    Stat statName = Stat::STR;
    float value = 0;

    FIELDS(statName, value)
    bool operator==(const StatStruct&) const = default;
};
