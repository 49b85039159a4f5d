#pragma once

#include <memory>

#include "engine/widgets/core/WidgetPart.h"

namespace engine {

/// Text, with the markup of `ParseMarkup`. It asks for the room it needs; given less, it wraps, then
/// shrinks, and at last ends in an ellipsis, so it never spills over. It lets pointers through.
class Label : public WidgetPart {
public:
    enum class Alignment { Left, Center, Right, TopLeft, Top, TopRight };

    Label();
    ~Label() override;

    std::string text;
    /// One of the theme's text styles.
    std::string style = "Body";
    Alignment align = Alignment::Left;
    bool wrap = true;
    /// These three replace the style's.
    std::optional<float> size;
    std::optional<Color> color;
    std::optional<float> outline;

    FIELDS(text, style, align, wrap, size, color, outline)

    Color ShownColor() const;
    float ShownSize() const;
    /// The size of the text with no line wrapped.
    Vec2 NaturalSize();

    void CheckContent() override { ShownSize(); }
    void Describe(Fingerprint& fingerprint) const override;
    void DescribeLook(Fingerprint& fingerprint) const override;
    float ContentWidth(WidgetNode&) override { return NaturalSize().x; }
    float ContentHeight(WidgetNode&, float width) override;
    void Paint(DrawList& list, const Appearance& appearance) override;
    std::string ShownText() override;

private:
    struct Shaped;

    Shaped& Current();
    void FitInto(Vec2 room);

    std::unique_ptr<Shaped> shaped;
};

}  // namespace engine
