/*
 * Turns marked-up text into a shaped view, measures it for the layout, and paints it into whatever
 * room it gets. Current rebuilds the cached Shaped when the fingerprint from Describe changes, and
 * the other methods reach the text through it. Measuring and fitting reshape the same view, so the
 * cache also notes the width and room it last served. Paint therefore calls FitInto before it
 * reads the block.
 */
#include "engine/widgets/Label.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Theme.h"
#include "engine/widgets/text/TextView.h"

namespace engine {

REGISTER_COMPONENT(Label);

namespace {

constexpr float SmallestShare = 0.6f;
constexpr float ShrinkStep = 0.92f;
/// Layout arithmetic may hand a label a hair less than it asked for.
constexpr float Slack = 0.5f;

}  // namespace

/// What is known about the text as it now stands.
struct Label::Shaped {
    std::uint64_t fingerprint;
    TextView view;
    TextBlock::Format natural;
    Vec2 naturalSize{-1};
    float wrappedAt = -1, wrappedHeight = 0;
    Vec2 fittedInto{-1};
};

Label::Label() = default;
Label::~Label() = default;

Color Label::ShownColor() const {
    return color.value_or(Theme::Current().Style(style).color);
}

float Label::ShownSize() const {
    // The argument of value_or is evaluated even when size is set, so the style is looked up on
    // each call. CheckContent discards the result and gets just that lookup.
    return size.value_or(Theme::Current().Style(style).size);
}

// Holds what changes the shape of the text. Colour and outline go into DescribeLook instead, so
// changing them does not make Current shape the text again.
void Label::Describe(Fingerprint& fingerprint) const {
    fingerprint.AddBytes(text);
    fingerprint.AddBytes(style);
    fingerprint.Add(align, wrap, size.value_or(0));
}

void Label::DescribeLook(Fingerprint& fingerprint) const {
    fingerprint.Add(color.value_or(Color{-1, -1, -1, -1}), outline.value_or(-1));
}

Label::Shaped& Label::Current() {
    Fingerprint now;
    Describe(now);
    if (!shaped || shaped->fingerprint != now.value) {
        const TextBlock::Format format{Theme::Current().Style(style).font, ShownSize(),
                                       static_cast<TextBlock::Align>(static_cast<int>(align) % 3)};
        // The old view has to live until Follow has seen it, so it is replaced only afterwards.
        std::unique_ptr<Shaped> made(new Shaped{now.value, TextView(ParseMarkup(text)), format});
        if (shaped)
            made->view.Follow(shaped->view);
        shaped = std::move(made);
    }
    return *shaped;
}

Vec2 Label::NaturalSize() {
    Shaped& known = Current();
    if (known.naturalSize.x < 0)
        known.naturalSize = glm::ceil(known.view.Shape(known.natural));
    return known.naturalSize;
}

float Label::ContentHeight(WidgetNode&, float width) {
    if (!wrap || NaturalSize().x <= width + Slack)
        return NaturalSize().y;

    Shaped& known = Current();
    // A repeated width reuses the height. A new one reshapes the shared view, so fittedInto is
    // cleared to make FitInto shape it again before painting.
    if (std::exchange(known.wrappedAt, width) != width) {
        TextBlock::Format format = known.natural;
        format.width = width + Slack;
        known.wrappedHeight = std::ceil(known.view.Shape(format).y);
        known.fittedInto = Vec2(-1);
    }
    return known.wrappedHeight;
}

void Label::FitInto(Vec2 room) {
    const bool tooWide = NaturalSize().x > room.x + Slack;
    Shaped& known = Current();
    if (std::exchange(known.fittedInto, room) == room)
        return;

    TextBlock::Format format = known.natural;
    format.width = wrap && tooWide ? room.x + Slack : 0;
    // A size of 20 is tried as 20, 18.4, 16.9 and so on to 12.1; the next step would fall below
    // 12, which is 0.6 of it.
    for (; format.size >= known.natural.size * SmallestShare; format.size *= ShrinkStep) {
        const Vec2 taken = known.view.Shape(format);
        // The space that a font keeps above and below its letters may hang over.
        if (taken.x <= room.x + Slack && taken.y - format.size * 0.35f <= room.y)
            return;
        // Also ends the loop for a size of 0, which would meet its condition for ever.
        if (format.size <= 1)
            break;
    }
    format.width = room.x + Slack;
    format.height = wrap ? std::max(room.y, 1.0f) : 1;
    known.view.Shape(format);
}

void Label::Paint(DrawList& list, const Appearance& appearance) {
    if (text.empty() || ShownSize() <= 0)
        return;

    FitInto(appearance.size);
    const Vec2 spare = appearance.size - shaped->view.Block().Size();
    // The order of Alignment matters: TopRight is 5, so 5 % 3 / 2 gives 1, the right edge, and
    // values from TopLeft on take no vertical share.
    const Vec2 share{static_cast<float>(static_cast<int>(align) % 3) / 2, align >= Alignment::TopLeft ? 0 : 0.5f};
    // Goes from right and down of the top left to right and up of the centre. A 60 by 20 block
    // centred in 100 by 40 starts at (-30, 10).
    const Vec2 corner = (spare * share - appearance.size / 2.0f) * Vec2(1, -1);
    shaped->view.Paint(list, appearance, corner, ShownColor(), outline.value_or(Theme::Current().Style(style).outline));
}

std::string Label::ShownText() {
    return ShownColor().a > 0 ? ParseMarkup(text).Readable() : "";
}

}  // namespace engine
