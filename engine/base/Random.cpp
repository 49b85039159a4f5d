/*
 * Advances one 64-bit state per draw and derives the other rolls from `Next`, so the number and
 * order of calls decide what a seed yields.
 */
#include "engine/base/Random.h"

#include <random>

#include "engine/base/Application.h"

namespace engine {

RandomSource::RandomSource() : state(App().Options().seed.value_or(std::random_device{}())) {}

std::uint64_t RandomSource::Next() {
    // SplitMix64.
    std::uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

int RandomSource::Range(int low, int high) {
    if (high <= low)
        return low;
    // Subtracting in 64 bits avoids int overflow: -2000000000 to 2000000000 spans 4000000000.
    const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(Next() % span));
}

float RandomSource::Range(float low, float high) {
    return low + (high - low) * Value();
}

float RandomSource::Value() {
    // The top 24 bits fit a float exactly; all ones divide to exactly 1.
    return static_cast<float>(Next() >> 40) / 0xFFFFFF;
}

Vec2 RandomSource::InsideUnitCircle() {
    const float angle = Range(0.0f, 2 * Pi);
    // The root evens out the area: a quarter of the draws fall within radius 0.5.
    return Vec2{std::cos(angle), std::sin(angle)} * std::sqrt(Value());
}

Vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        const Vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1)
            return point;
    }
}

RandomSource& Random() {
    return Service<RandomSource>();
}

}  // namespace engine
