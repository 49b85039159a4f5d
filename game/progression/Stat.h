#pragma once

/// The first six are the primary stats. `HP` and `MP` are pools and never stand in a stat table.
enum class Stat {
    STR,
    AGI,
    VIT,
    INT,
    DEX,
    LUK,
    MAX_HP,
    MAX_MP,
    MAX_STA,
    PATK,
    PDEF,
    CRIT_RATE,
    CRIT_DMG,
    MOV_SPD,
    BAG_WEIGHT,
    HP,
    MP,
    EVA,
    ACC
};
