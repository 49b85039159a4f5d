/*
 * Converts colours from and to hexadecimal text, and from hue, saturation and value.
 */
#include "engine/base/Color.h"

#include <fmt/core.h>

#include <charconv>

#include "engine/base/Math.h"

namespace engine {

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.starts_with('#'))
        text.remove_prefix(1);
    unsigned bits = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    // Parsing must use up the whole text, so "12345G" is refused although its start is valid.
    if ((text.size() != 6 && text.size() != 8) || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    // Six digits get an opaque alpha: FF8000 becomes FF8000FF.
    if (text.size() == 6)
        bits = bits << 8 | 0xFF;
    const auto byte = [&](int shift) { return static_cast<int>(bits >> shift & 0xFF); };
    return FromBytes(byte(24), byte(16), byte(8), byte(0));
}

Color Color::FromHsv(float hue, float saturation, float value) {
    // Each channel is the same curve, shifted around the hue circle. For hue 0 at full saturation
    // and value, the offsets 5, 3 and 1 give 1, 0 and 0, which is red.
    const auto channel = [&](float offset) {
        const float sector = Repeat(offset + hue * 6, 6);
        return value - value * saturation * Clamp01(std::min(sector, 4 - sector));
    };
    return {channel(5), channel(3), channel(1), 1};
}

std::string Color::ToHex(bool withAlpha) const {
    const auto byte = [](float channel) { return fmt::format("{:02X}", RoundToInt(Clamp01(channel) * 255)); };
    return byte(r) + byte(g) + byte(b) + (withAlpha ? byte(a) : "");
}

}  // namespace engine
