/*
 * Defines a colour as four plain floats, with conversions, channel-wise arithmetic and a set of
 * named constants. Nothing here clamps: sums and products may leave 0..1, and ToHex brings them
 * back only in the text it writes.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An sRGB colour with straight alpha, each channel 0..1. It starts opaque white.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Only declared here, since Color is incomplete inside its own body; the values follow below
    // the struct.
    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    // Divides by 255, not 256, so that 255 gives exactly 1.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    /// Reads RRGGBB or RRGGBBAA, with or without a leading "#".
    static std::optional<Color> FromHex(std::string_view text);
    /// Hue, saturation and value are 0..1.
    static Color FromHsv(float hue, float saturation, float value);

    /// RRGGBB or RRGGBBAA in capitals, without "#".
    std::string ToHex(bool withAlpha = false) const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Compares the floats exactly, so colours that differ by a rounding error are unequal.
    bool operator==(const Color&) const = default;
    Color operator+(const Color& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    Color operator-(const Color& other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Scales alpha as well: White * 0.5f is a half-transparent grey. WithAlpha changes the opacity
    // alone.
    Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
inline constexpr Color Color::Yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::Cyan{0, 1, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1, 1};

}  // namespace engine
