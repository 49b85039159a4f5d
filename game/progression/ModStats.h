#pragma once

#include "game/core/Engine.h"
#include "game/progression/Stat.h"

/// The stat part of an item's effect.
struct ModStats {
    Stat statName = Stat::STR;
    std::string statID;
    float modValue = 0;
    float duration = 0;

    FIELDS(statName, statID, modValue, duration)
};
