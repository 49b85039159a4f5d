/*
 * Turns numbers into display text; the trimmed and grouped forms both edit what `FormatFixed`
 * returns, so they share its rounding.
 */
#include "engine/base/NumberFormat.h"

#include <fmt/core.h>

#include <cmath>

namespace engine {

std::string FormatNumber(float value) {
    return fmt::format("{:.7g}", value == 0 ? 0.0f : value);
}

std::string FormatFixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // At two decimals 0.125 becomes 12.5, then 0.13; fmt alone would take the tie to 0.12.
    const double rounded = std::round(value * scale) / scale;
    return fmt::format("{:.{}f}", rounded == 0 ? 0.0 : rounded, decimals);
}

std::string FormatTrimmed(double value, int decimals) {
    std::string text = FormatFixed(value, decimals);
    if (text.find('.') == text.npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

std::string FormatGrouped(double value, int decimals) {
    std::string text = FormatFixed(value, decimals);
    const int firstDigit = text.starts_with('-') ? 1 : 0;
    // Works from the right, so positions still to come stay valid: 1234567 takes commas at 4, then
    // 1.
    for (int at = static_cast<int>(std::min(text.find('.'), text.size())) - 3; at > firstDigit; at -= 3)
        text.insert(at, ",");
    return text;
}

}  // namespace engine
