#pragma once

#include "engine/widgets/core/WidgetPart.h"
#include "engine/widgets/text/TextBlock.h"

namespace engine {

/// A shaped text and the texture it was last painted to. Neither is made again until it has to be.
class TextView {
public:
    explicit TextView(MarkedText text) : block(std::move(text)) {}

    const TextBlock& Block() const { return block; }
    Vec2 Shape(const TextBlock::Format& format);
    /// `corner` is the text's top left, about the widget's centre.
    void Paint(DrawList& list, const Appearance& appearance, Vec2 corner, Color color, float outline);
    /// Takes the place of the view of a widget's words before, as though it had been shown when that one was.
    void Follow(const TextView& before) { shownIn = before.shownIn; }

private:
    TextBlock block;
    TexturePtr texture;
    std::uint64_t paintedFrom = 0;
    /// The frames in which the texture was last painted, last drawn, and last left out of a drawing.
    std::uint64_t paintedIn = 0, shownIn = 0, heldBackIn = 0;
};

}  // namespace engine
