#include "engine/widgets/text/TextView.h"

#include "engine/base/Application.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Theme.h"

namespace engine {
namespace {

/// The last two frames in which a text in the world was painted: whether the world is drawn in every frame, as in a
/// window, or only now and then, for a picture that was asked for.
struct WorldTextFrames {
    std::uint64_t latest = 0, before = 0;

    bool EveryFrame(std::uint64_t now) {
        if (latest != now)
            before = std::exchange(latest, now);
        return before + 1 == now;
    }
};

}  // namespace

Vec2 TextView::Shape(const TextBlock::Format& format) {
    if (block.Shape(format)) {
        paintedFrom = 0;
        ++Service<Interface>().work.textsShaped;
    }
    return block.Size();
}

void TextView::Paint(DrawList& list, const Appearance& appearance, Vec2 corner, Color color, float outline) {
    const float scale = appearance.pixelsPerUnit;
    const int margin = static_cast<int>(std::ceil((outline + 3) * scale));
    Fingerprint look;
    look.Add(scale, color.r, color.g, color.b, outline);
    const std::uint64_t now = Time().frame;
    const bool everyFrame = appearance.inWorld && Service<WorldTextFrames>().EveryFrame(now);
    if (std::exchange(paintedFrom, look.value) != look.value) {
        if (!texture)
            texture = Texture::Create(1, 1);
        texture->Edit() = block.Paint(scale, margin, color, outline);
        texture->mipmaps = appearance.inWorld;
        paintedIn = now;
    }
    // Painting a text in the world and handing it to the device, with its smaller copies, together cost as much as
    // a whole frame's other work. Where every frame is drawn they fall in two: a text that was shown neither in this
    // frame nor in the one before is left out of the frame's first drawing and shows from the next frame. Nothing but
    // the picture reads it; a picture asked for, alone or beside the frame's own drawing, shows it at once, and one
    // that changes in every frame still shows in every frame and every view.
    if (everyFrame && paintedIn == now && shownIn + 1 < now && std::exchange(heldBackIn, now) != now)
        return;
    shownIn = now;

    // On whole pixels, so that it stays sharp.
    if (!appearance.inWorld)
        corner = appearance.ToLocal(glm::round(appearance.ToScreen(corner)));

    const Color tint = appearance.Tint({1, 1, 1, color.a});
    const Vec2 topLeft = corner + Vec2(-margin, margin) / scale;
    const Vec2 size = Vec2(texture->Width(), texture->Height()) / scale;
    list.AddQuad(texture, {topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}, tint);

    for (const MarkedText::InlinePicture& inlined : block.Marked().pictures) {
        const TexturePtr picture = Theme::Current().InlinePicture(inlined.name);
        if (!picture)
            continue;
        float lineHeight = 0;
        const Vec2 at = block.PositionOf(inlined.at, &lineHeight);
        const Vec2 min = corner + Vec2(at.x, -at.y - (lineHeight + block.PictureSize()) / 2);
        list.AddQuad(picture, min, min + block.PictureSize(), tint);
    }
}

}  // namespace engine
