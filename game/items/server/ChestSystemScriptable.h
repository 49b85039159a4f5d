#pragma once

#include "game/core/Engine.h"

enum class TimeRandom { min, hour, day };

/// How many chests are active, how full they are, and when they are rolled anew.
class ChestSystemScriptable : public Asset {
public:
    int persentChestActive = 80;
    int itemInChestMin = 2;
    int itemInChestMax = 5;
    /// Roll at the hours of `randomEveryHour`, in turn, instead of by `timeRandom`.
    bool setTime = false;
    std::vector<int> randomEveryHour;
    TimeRandom timeRandom = TimeRandom::min;

    FIELDS(persentChestActive, itemInChestMin, itemInChestMax, setTime, randomEveryHour, timeRandom)

    void CheckContent() override {
        if (persentChestActive < 0 || persentChestActive > 100)
            throw std::invalid_argument("persentChestActive must be from 0 to 100");
    }
};
