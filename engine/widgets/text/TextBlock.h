#pragma once

#include <filesystem>
#include <memory>

#include "engine/base/Math.h"
#include "engine/content/Picture.h"
#include "engine/widgets/text/Markup.h"

namespace engine {

/// One text, shaped into lines. It is shaped in canvas units, without hinting, so that it breaks into the
/// same lines at every resolution. Its positions run right and down from its top left corner.
class TextBlock {
public:
    enum class Align { Left, Center, Right };

    struct Format {
        /// A family with an optional weight, such as "Noto Sans Bold".
        std::string font;
        float size = 0;
        Align align = Align::Left;
        /// Lines wrap at this width; 0 for none.
        float width = 0;
        /// With a width: what does not fit this height is cut off with an ellipsis; 0 for none.
        float height = 0;

        bool operator==(const Format&) const = default;
    };

    /// Makes a font file available to every text, by its family's name.
    static void AddFont(const std::filesystem::path& file);

    explicit TextBlock(MarkedText marked);
    ~TextBlock();

    const MarkedText& Marked() const { return text; }

    /// Returns false when the text already had this format.
    bool Shape(const Format& wanted);
    Vec2 Size() const { return size; }

    /// The top left corner of the character at a byte, and the height of its line.
    Vec2 PositionOf(std::size_t byte, float* lineHeight = nullptr) const;
    /// The side of the square that an inline picture takes.
    float PictureSize() const { return format.size * 1.25f; }

    /// The text at `scale` pixels a unit, with `margin` pixels around it for the outline.
    Picture Paint(float scale, int margin, Color color, float outline) const;

private:
    struct Layout;

    MarkedText text;
    Format format;
    std::unique_ptr<Layout> layout;
    Vec2 size{0};
    float left = 0;
};

}  // namespace engine
