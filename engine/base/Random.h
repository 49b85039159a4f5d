#pragma once

#include <cstdint>
#include <utility>

#include "engine/base/Math.h"

namespace engine {

/// A small, fast generator for game rolls, the same on every machine for one seed. Not for secrets.
class RandomSource {
public:
    /// Seeded from the current application's options, or else unpredictably.
    RandomSource();
    explicit RandomSource(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next();
    /// From `low` up to but not including `high`; `low` if that is no range.
    int Range(int low, int high);
    /// From `low` to `high`, both included.
    float Range(float low, float high);
    /// From 0 to 1, both included.
    float Value();
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

    void Shuffle(auto& items) {
        for (int last = static_cast<int>(items.size()) - 1; last > 0; --last)
            std::swap(items[last], items[Range(0, last + 1)]);
    }

private:
    std::uint64_t state;
};

/// The current application's source for game rules.
RandomSource& Random();

}  // namespace engine
