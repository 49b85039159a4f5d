#include "engine/content/PixelAlpha.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace {

/// For each alpha, a multiplier that divides any channel times 255 by it exactly: that product is below 2^16,
/// so the multiplier's rounding up adds less than 2^-16, and a quotient's fraction is at most 254/255.
constexpr std::array<std::uint64_t, 256> Reciprocals = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t alpha = 1; alpha < 256; ++alpha)
        table[alpha] = ((std::uint64_t(1) << 32) + alpha - 1) / alpha;
    return table;
}();

}  // namespace

void StraightenArgb(std::span<std::uint8_t> pixels) {
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, &pixels[i], 4);
        const std::uint32_t alpha = word >> 24;
        if (alpha == 0)
            continue;
        const std::uint64_t reciprocal = Reciprocals[alpha];
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint64_t scaled = std::uint64_t(word >> (16 - 8 * c) & 0xff) * 255;
            pixels[i + c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(255, scaled * reciprocal >> 32));
        }
        pixels[i + 3] = static_cast<std::uint8_t>(alpha);
    }
}

std::vector<std::uint8_t> PremultipliedRgba(std::span<const std::uint8_t> pixels) {
    std::vector<std::uint8_t> result;
    for (std::size_t at = 3; at < pixels.size(); at += 4)
        if (pixels[at] != 255) {
            result.assign(pixels.begin(), pixels.end());
            break;
        }
    for (std::uint8_t *pixel = result.data(), *end = pixel + result.size(); pixel + 4 <= end; pixel += 4) {
        const unsigned alpha = pixel[3];
        if (alpha == 255)
            continue;
        // Most of a text's picture is clear, and comes out black whatever its colour.
        if (alpha == 0) {
            pixel[0] = pixel[1] = pixel[2] = 0;
            continue;
        }
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * alpha + 127) / 255);
    }
    return result;
}

}  // namespace engine
