#pragma once

#include "engine/widgets/core/WidgetPart.h"

namespace engine {

/// A picture or a plain colour over the widget's rectangle. It asks for no room of its own. With no
/// picture and no tint it shows nothing, and still stops pointers.
class Image : public WidgetPart {
public:
    enum class Fit {
        /// By nine slices, if the theme lists the picture.
        Stretch,
        /// Whole, keeping its shape.
        Contain,
        /// Over the whole rectangle, keeping its shape.
        Cover,
    };
    enum class FillMode { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Clockwise, CounterClockwise };

    TexturePtr picture;
    Color color;
    Fit fit = Fit::Stretch;
    /// How much of it shows, from 0 to 1. The radial modes start at the top.
    float fill = 1;
    FillMode fillMode = FillMode::LeftToRight;
    /// Cut to a disc.
    bool round = false;
    /// Drawn whole and untinted behind the picture, like the trough of a bar.
    TexturePtr backing;
    /// Between the rectangle and the picture.
    Edges inset;
    bool blocksPointer = true;

    FIELDS(picture, color, fit, fill, fillMode, round, backing, inset, blocksPointer)

    void DescribeLook(Fingerprint& fingerprint) const override;
    void Paint(DrawList& list, const Appearance& appearance) override;
    bool BlocksPointer() const override { return blocksPointer; }
};

}  // namespace engine
