/*
 * Paints small square pictures from formulas alone, with nothing read from disk and no state kept,
 * so the same arguments give the same pixels. The painter visits the pixels row by row and asks a
 * callable for each colour. For particles that callable puts a shape's opacity in the alpha of
 * plain white; for noise it puts three layered noises, told apart by seed, in the colour channels.
 */
#include "engine/render/Patterns.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace engine {

namespace {

constexpr int side = 128;

float Hash(int x, int y, int seed) {
    std::uint32_t bits = static_cast<std::uint32_t>(x + y * 521 + seed * 104729 + 7) * 0x9E3779B1U;
    bits = (bits ^ (bits >> 15)) * 0x85EBCA6BU;
    bits = (bits ^ (bits >> 13)) * 0xC2B2AE35U;
    // The 24 bits kept fit a float exactly, so the result stays below 1.
    return static_cast<float>(bits >> 8) / (1 << 24);
}

/// Repeats every 1 in `at`.
float TilingNoise(Vec2 at, int cells, int seed) {
    const Vec2 scaled = glm::fract(at) * static_cast<float>(cells);
    const glm::ivec2 cell(scaled);
    const Vec2 blend = glm::smoothstep(Vec2(0), Vec2(1), glm::fract(scaled));
    // The wrap makes the noise tile: with 5 cells, 0.9 falls in cell 4, whose right corner is (4 +
    // 1) % 5 = 0, the corner that 0 starts from.
    const auto corner = [&](int x, int y) { return Hash((cell.x + x) % cells, (cell.y + y) % cells, seed); };
    return glm::mix(glm::mix(corner(0, 0), corner(1, 0), blend.x), glm::mix(corner(0, 1), corner(1, 1), blend.x),
                    blend.y);
}

float LayeredNoise(Vec2 at, int seed) {
    // The weights add up to 1, which keeps the sum in the range of one layer.
    return TilingNoise(at, 5, seed) * 0.55f + TilingNoise(at, 11, seed + 10) * 0.3f +
           TilingNoise(at, 23, seed + 20) * 0.15f;
}

/// 1 up to `inner`, easing to 0 at `outer`.
float Within(float distance, float inner, float outer) {
    return 1 - glm::smoothstep(inner, outer, distance);
}

/// `at` runs from -1 to 1, Y up.
float Opacity(ParticleShape shape, Vec2 at) {
    const float radius = glm::length(at);
    const float falloff = std::max(1 - radius, 0.0f);
    switch (shape) {
    case ParticleShape::Glow:
        // This exceeds 1 near the middle (0.49 * 2.05 at radius 0.3) and relies on the clamp in
        // `Paint`.
        return falloff * falloff * (1 + 1.5f * falloff);
    case ParticleShape::Dot:
        return Within(radius, 0.82f, 0.96f);
    case ParticleShape::Smoke:
        return Within(radius + (LayeredNoise(at * 0.35f + 0.5f, 5) - 0.3f) * 0.6f * radius, 0.25f, 0.9f);
    case ParticleShape::Star:
        // The square roots pinch the diagonals: (0.36, 0) sums to 0.6 and is solid, while (0.25,
        // 0.25) sums to 1 and keeps only the round core.
        return Within(std::sqrt(std::abs(at.x)) + std::sqrt(std::abs(at.y)), 0.7f, 1) + std::pow(falloff, 3.0f) * 0.7f;
    case ParticleShape::Ring:
        return std::pow(glm::smoothstep(0.6f, 0.92f, radius), 2.0f) * Within(radius, 0.92f, 0.99f);
    case ParticleShape::Disc:
        return (0.3f + 0.25f * radius * radius + glm::smoothstep(0.9f, 0.93f, radius)) * Within(radius, 0.96f, 0.99f);
    case ParticleShape::Shard:
        return Within(std::abs(at.x) * 1.7f + std::abs(at.y), 0.88f, 0.98f);
    case ParticleShape::Arc:
        return Within(radius, 0.93f, 0.99f) * glm::smoothstep(0.9f, 1.3f, glm::length(at + Vec2(0, 0.45f)));
    }
    return 0;
}

Picture Paint(auto colorAt) {
    Picture picture(side, side);
    auto next = picture.Pixels().begin();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Samples lie at pixel centres, from 0.5 / 128 to 127.5 / 128, so tiled copies repeat
            // no column.
            const Vec4 color = glm::clamp(colorAt((Vec2(x, y) + 0.5f) / static_cast<float>(side)), 0.0f, 1.0f);
            for (int channel = 0; channel < 4; ++channel)
                *next++ = static_cast<std::uint8_t>(std::lround(color[channel] * 255));
        }
    return picture;
}

}  // namespace

Picture PaintParticle(ParticleShape shape) {
    return Paint([shape](Vec2 uv) { return Vec4(1, 1, 1, Opacity(shape, Vec2(uv.x * 2 - 1, 1 - uv.y * 2))); });
}

Picture PaintNoise() {
    return Paint([](Vec2 uv) { return Vec4(LayeredNoise(uv, 1), LayeredNoise(uv, 2), LayeredNoise(uv, 3), 1); });
}

}  // namespace engine
