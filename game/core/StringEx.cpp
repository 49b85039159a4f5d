#include "game/core/StringEx.h"

Color StringEx::ToColor(std::string_view text) {
    if (text.starts_with('#'))
        text.remove_prefix(1);
    // Other lengths count from the alpha end, as the number that they spell.
    const std::size_t missing = text.empty() || text.size() == 6 || text.size() > 8 ? 0 : 8 - text.size();
    return Color::FromHex(std::string(missing, '0').append(text)).value_or(Color::White);
}
