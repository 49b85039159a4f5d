#pragma once

/// A character's level, and its progress towards the next.
struct BaseLevel {
    int level = 1;
    /// Counted from 0 at the start of the level.
    float curXp = 0;
    float xpRequiredAmount = 0;
};
