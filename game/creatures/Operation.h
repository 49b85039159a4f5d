/*
 * Compares health with a percentage of its maximum: at 25 percent of 200 the limit is 50, so
 * health of exactly 50 passes `LessOrEqual` but not `Lessthan`.
 */
#pragma once

/// How health is compared with a share of its maximum.
enum class Operation { Lessthan, LessOrEqual, Greaterthan, GreaterOrEqual };

inline bool CompareHealth(float health, float maximum, float percent, Operation operation) {
    const float limit = percent * 0.01f * maximum;
    switch (operation) {
    case Operation::Lessthan:
        return health < limit;
    case Operation::LessOrEqual:
        return health <= limit;
    case Operation::Greaterthan:
        return health > limit;
    case Operation::GreaterOrEqual:
        return health >= limit;
    }
    return false;
}
