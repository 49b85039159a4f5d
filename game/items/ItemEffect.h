#pragma once

#include "game/progression/ModStats.h"

enum class ItemEffecttype {
    none,
    increase,
    decrease,
    Heal,
    heal_per_sec,
    increase_MAX_HP_percent,
    increaseCriDmg,
    chanceToCri
};

/// One effect of an item. Only `Heal` has a rule; the other kinds are merely shown.
struct ItemEffect {
    ItemEffecttype itemEffect = ItemEffecttype::none;
    ModStats stat;

    FIELDS(itemEffect, stat)
};
