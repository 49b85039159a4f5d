#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

/// A text with its tags taken out. Positions are bytes into `plain`, which is always valid UTF-8.
struct MarkedText {
    static constexpr std::string_view Placeholder = "\uFFFC";

    struct ColorRun {
        std::size_t begin = 0, end = 0;
        Color color;
    };
    /// Stands in `plain` as one `Placeholder`.
    struct InlinePicture {
        std::size_t at = 0;
        std::string name;
    };

    std::string plain;
    std::vector<ColorRun> colors;
    std::vector<InlinePicture> pictures;

    /// The plain text, with each picture as its name between colons.
    std::string Readable() const;
};

/// Understands `<color=#RRGGBB[AA]>`, `<color=red>`, `<color="red">`, `</color>` and `<sprite name="x">`.
/// Anything else, a broken tag too, stays as text: other players write some of what comes through here.
MarkedText ParseMarkup(std::string_view text);

/// The length of the picture tag that the text starts with; 0 when it starts with none.
std::size_t PictureTagLength(std::string_view text);

/// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or the name of a basic colour.
std::optional<Color> ParseWebColor(std::string_view text);

/// Replaces what is not UTF-8, and zero bytes, with U+FFFD.
std::string ToValidUtf8(std::string_view text);

/// The byte positions between user-perceived characters (a letter with its marks is one), from 0 to the
/// size. The text must be valid UTF-8.
std::vector<std::size_t> CharacterBoundaries(std::string_view text);

}  // namespace engine
