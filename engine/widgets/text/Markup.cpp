/*
 * Turns tagged text into plain UTF-8 with lists of colour runs and picture positions, and finds
 * where its characters divide. ParseMarkup repairs the bytes first, so that the recorded offsets
 * fit the repaired text, then hands them to a Parser that either consumes a whole tag or copies
 * one byte. PictureTagLength runs the same Parser on a single tag, so the two agree on what a
 * picture tag is.
 */
#include "engine/widgets/text/Markup.h"

#include <pango/pango.h>

#include <algorithm>
#include <charconv>
#include <map>

namespace engine {
namespace {

// Counts both brackets. It also bounds the search for '>', so a text full of '<' is not scanned to
// its end for each one.
constexpr std::size_t LongestTag = 80;

std::string_view Unquoted(std::string_view text) {
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return quoted ? text.substr(1, text.size() - 2) : text;
}

/// A name becomes part of a resource path, so it may not hold separators or dots.
bool IsPictureName(std::string_view name) {
    return !name.empty() &&
           std::ranges::all_of(name, [](char c) { return g_ascii_isalnum(c) || c == '_' || c == '-'; });
}

// Serves one text only, since Parse moves the result out. The open colours form a stack, and the
// runs made from it never overlap.
class Parser {
public:
    MarkedText Parse(std::string_view text) {
        while (!text.empty()) {
            // For "<color=red>" close is 10, the tag passed on is the 9 bytes "color=red", and 11
            // bytes are removed.
            const std::size_t close = text.front() == '<' ? text.substr(0, LongestTag).find('>') : text.npos;
            const bool isTag = close != text.npos && ApplyTag(text.substr(1, close - 1));
            if (!isTag)
                result.plain += text.front();
            text.remove_prefix(isTag ? close + 1 : 1);
        }
        // A colour that is never closed reaches to the end of the text.
        EndRun();
        return std::move(result);
    }

private:
    bool ApplyTag(std::string_view tag) {
        constexpr std::string_view ColorTag = "color=";
        constexpr std::string_view PictureTag = "sprite name=";
        if (tag == "/color") {
            // The run must end before the pop, because EndRun takes its colour from the top of the
            // stack. A stray closing tag is swallowed without effect.
            EndRun();
            if (!open.empty())
                open.pop_back();
            return true;
        }
        if (tag.starts_with(ColorTag)) {
            const auto color = ParseWebColor(Unquoted(tag.substr(ColorTag.size())));
            if (color) {
                // Ends the outer colour's run first: "a<color=red>b<color=blue>c</color>d" gives
                // red 1-2, blue 2-3 and red 3-4.
                EndRun();
                open.push_back(*color);
            }
            return color.has_value();
        }
        if (!tag.starts_with(PictureTag) || !IsPictureName(Unquoted(tag.substr(PictureTag.size()))))
            return false;
        result.pictures.push_back({result.plain.size(), std::string(Unquoted(tag.substr(PictureTag.size())))});
        result.plain += MarkedText::Placeholder;
        return true;
    }

    // Records the bytes since runStart under the innermost colour; uncoloured or empty stretches
    // leave no run.
    void EndRun() {
        if (!open.empty() && runStart < result.plain.size())
            result.colors.push_back({runStart, result.plain.size(), open.back()});
        runStart = result.plain.size();
    }

    MarkedText result;
    std::vector<Color> open;
    std::size_t runStart = 0;
};

}  // namespace

std::string MarkedText::Readable() const {
    std::string text = plain;
    // Goes from last to first, since each replacement changes the length and would shift the
    // positions behind it.
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture)
        text.replace(picture->at, Placeholder.size(), ":" + picture->name + ":");
    return text;
}

std::size_t PictureTagLength(std::string_view text) {
    const std::size_t close = text.starts_with("<sprite") ? text.substr(0, LongestTag).find('>') : text.npos;
    // A rejected tag stays as text, so only an accepted one parses to exactly one placeholder.
    const bool isTag = close != text.npos && Parser().Parse(text.substr(0, close + 1)).plain == MarkedText::Placeholder;
    return isTag ? close + 1 : 0;
}

MarkedText ParseMarkup(std::string_view text) {
    return Parser().Parse(ToValidUtf8(text));
}

std::optional<Color> ParseWebColor(std::string_view text) {
    // Red, green and blue are lightened, to be legible on dark panels.
    static const std::map<std::string_view, std::string_view> names{
        {"white", "#FFFFFF"}, {"black", "#000000"}, {"grey", "#808080"},   {"gray", "#808080"},   {"red", "#FF4A3D"},
        {"green", "#4FE35A"}, {"blue", "#5A9BFF"},  {"yellow", "#FFEB04"}, {"orange", "#FF8000"}, {"purple", "#A020F0"},
    };
    if (const auto named = names.find(text); named != names.end())
        text = named->second;
    if (!text.starts_with('#'))
        return std::nullopt;

    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8)
        return std::nullopt;

    // A single digit is divided by 15, so "#F80" gives 1, 0.533 and 0, as "#FF8800" does. Alpha
    // stays 1 unless a fourth channel is given.
    const std::size_t digits = text.size() <= 4 ? 1 : 2;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size() / digits; ++i) {
        const char* first = text.data() + i * digits;
        unsigned value = 0;
        // Parsing stops at the first character that is no hex digit, so a pointer short of the end
        // means a bad channel.
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits)
            return std::nullopt;
        channels[i] = static_cast<float>(value) / (digits == 1 ? 15.0f : 255.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string ToValidUtf8(std::string_view text) {
    if (text.empty())
        return {};
    char* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result = valid;
    g_free(valid);
    return result;
}

std::vector<std::size_t> CharacterBoundaries(std::string_view text) {
    if (text.empty())
        return {0};

    const int bytes = static_cast<int>(text.size());
    const char* const start = text.data();
    // Pango wants one entry more than there are characters, for the position after the last.
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(g_utf8_strlen(start, bytes)) + 1);
    pango_get_log_attrs(start, bytes, -1, pango_language_from_string("en"), attributes.data(),
                        static_cast<int>(attributes.size()));

    std::vector<std::size_t> boundaries;
    const char* at = start;
    // The last entry is left out because the size is added below. An "e" with a two-byte combining
    // accent gives just 0 and 3.
    for (std::size_t i = 0; i + 1 < attributes.size(); ++i, at = g_utf8_next_char(at))
        if (i == 0 || attributes[i].is_cursor_position)
            boundaries.push_back(static_cast<std::size_t>(at - text.data()));
    boundaries.push_back(text.size());
    return boundaries;
}

}  // namespace engine
