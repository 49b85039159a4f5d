#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// From premultiplied ARGB words, as a painter of text leaves them, to straight RGBA bytes, in place. A clear pixel
/// is left as it is.
void StraightenArgb(std::span<std::uint8_t> pixels);

/// Straight RGBA bytes premultiplied by their alpha, rounded to the nearest; empty when every pixel is opaque, as most
/// are, so that a large picture is not copied for nothing.
std::vector<std::uint8_t> PremultipliedRgba(std::span<const std::uint8_t> pixels);

}  // namespace engine
