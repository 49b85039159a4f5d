/*
 * Paints a picture or a plain colour into a widget's rectangle, in coordinates centred on the
 * widget with y upwards. Painting keeps two rectangles apart: the whole picture as laid out, and
 * the window through which it shows. Fitting shapes the first and a straight fill trims the
 * second, so a partly filled bar is cropped rather than squeezed. The result goes to the draw list
 * as clipped quads, or as a fan of triangles for discs and radial fills.
 */
#include "engine/widgets/Image.h"

#include <algorithm>
#include <array>

#include "engine/content/Registry.h"
#include "engine/widgets/Theme.h"

namespace engine {

REGISTER_COMPONENT(Image);

namespace {

/// A rectangle, and the texture coordinates of its two corners.
struct Patch {
    // The minimum corner is the bottom left, where v is 1, since v runs down the picture while y
    // runs up.
    Vec2 min, max;
    Vec2 uvMin{0, 1}, uvMax{1, 0};

    Vec2 UvAt(Vec2 point) const { return glm::mix(uvMin, uvMax, (point - min) / (max - min)); }
};

Vec2 SizeOf(const Texture& picture) {
    return {picture.Width(), picture.Height()};
}

// Coordinates come from the uncut patch, so clipping leaves the picture's scale alone. The overlap
// test also drops patches of no width or height before `UvAt` would divide by their size.
void AddVisiblePart(DrawList& list, const TexturePtr& picture, const Patch& patch, const Patch& window, Color color) {
    const Vec2 min = glm::max(patch.min, window.min);
    const Vec2 max = glm::min(patch.max, window.max);
    if (min.x < max.x && min.y < max.y)
        list.AddQuad(picture, min, max, color, patch.UvAt({min.x, max.y}), patch.UvAt({max.x, min.y}));
}

void AddSliced(DrawList& list, const TexturePtr& picture, const Patch& whole, const Patch& window, Color color) {
    const float slice = picture ? Theme::Current().SliceOf(picture) : 0;
    if (slice <= 0)
        return AddVisiblePart(list, picture, whole, window, color);

    // In a rectangle too small for them, the corners shrink and keep their shape.
    const Vec2 size = whole.max - whole.min;
    // With a slice of 20 in a rectangle of 100 by 30, the border is 15. The middle row then has no
    // height and is skipped.
    const float border = std::min({slice, size.x / 2, size.y / 2});
    // Still the full slice in the picture, even where the drawn border shrank; y is negative
    // because v falls as y rises.
    const Vec2 uvBorder = Vec2(slice, -slice) / SizeOf(*picture);
    const std::array at{whole.min, whole.min + border, whole.max - border, whole.max};
    const std::array uv{whole.uvMin, whole.uvMin + uvBorder, whole.uvMax - uvBorder, whole.uvMax};
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 3; ++x) {
            const Patch piece{
                {at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}, {uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}};
            AddVisiblePart(list, picture, piece, window, color);
        }
    }
}

/// A sector of the window, or of the disc inside it, from the top through `turns` clockwise.
void AddSector(DrawList& list, const TexturePtr& picture, const Patch& whole, const Patch& window, float turns,
               bool round, Color color) {
    constexpr float Steps = 64;  // A multiple of 8, so that corners fall on steps.
    const Vec2 center = (window.min + window.max) / 2.0f;
    const auto vertex = [&](Vec2 point) { return DrawVertex{Vec3(point, 0), whole.UvAt(point), color}; };
    const auto rim = [&](int step) {
        // The last step stops at the exact end: 0.3 of a turn takes 20 steps, and the twentieth,
        // at 0.3125, is held to 0.3. The sign sets the direction.
        const float turn = std::copysign(std::min(static_cast<float>(step) / Steps, std::abs(turns)), turns);
        // Sine before cosine puts zero at the top and positive turns clockwise. Dividing by the
        // larger component then moves the point from a circle onto a square, which the window's
        // half size stretches to its own edges.
        Vec2 direction{std::sin(turn * 2 * Pi), std::cos(turn * 2 * Pi)};
        if (!round)
            direction /= std::max(std::abs(direction.x), std::abs(direction.y));
        return vertex(center + direction * (window.max - center));
    };

    // The screen is not multisampled, so a disc gets a soft edge of its own.
    const auto fringe = [&](DrawVertex inner) {
        // Only position and alpha change, so the edge fades out over 1.5 units with the rim's own
        // texture coordinates.
        inner.position += Vec3(Normalized(Vec2(inner.position) - center) * 1.5f, 0);
        inner.color.a = 0;
        return inner;
    };

    std::vector<DrawVertex> triangles;
    for (int step = 0; static_cast<float>(step) < std::abs(turns) * Steps; ++step) {
        const DrawVertex from = rim(step);
        const DrawVertex to = rim(step + 1);
        triangles.insert(triangles.end(), {vertex(center), from, to});
        if (round)
            triangles.insert(triangles.end(), {from, fringe(from), fringe(to), from, fringe(to), to});
    }
    list.AddTriangles(picture, triangles);
}

// A picture of 200 by 200 in an area of 100 by 50 has scales 0.5 and 0.25: Contain gives 50 by 50,
// Cover 100 by 100, overhanging by 25 above and below for the window to cut.
Patch Fitted(const Patch& area, const Texture& picture, Image::Fit fit) {
    const Vec2 scales = (area.max - area.min) / SizeOf(picture);
    const float scale = fit == Image::Fit::Contain ? std::min(scales.x, scales.y) : std::max(scales.x, scales.y);
    const Vec2 center = (area.min + area.max) / 2.0f;
    return {center - SizeOf(picture) * scale / 2.0f, center + SizeOf(picture) * scale / 2.0f};
}

Patch Filled(Patch window, Image::FillMode mode, float amount) {
    using enum Image::FillMode;
    const int axis = mode == LeftToRight || mode == RightToLeft ? 0 : 1;
    // At an amount of 0.25, a window 200 wide loses 150 from the side that the fill reaches last.
    const float hidden = (window.max[axis] - window.min[axis]) * (1 - amount);
    if (mode == LeftToRight || mode == BottomToTop)
        window.max[axis] -= hidden;
    else
        window.min[axis] += hidden;
    return window;
}

}  // namespace

void Image::DescribeLook(Fingerprint& fingerprint) const {
    // Anything more that `Paint` comes to read belongs here too; `blocksPointer` is absent because
    // it alters nothing drawn.
    fingerprint.Add(picture.get(), color, fit, fill, fillMode, round, backing.get(), inset);
    // Fitting and slicing read the picture's size, which a picture drawn into may change.
    if (picture)
        fingerprint.Add(SizeOf(*picture));
}

void Image::Paint(DrawList& list, const Appearance& appearance) {
    // The backing ignores the inset and precedes the early return, so an empty bar still shows its
    // trough.
    const Patch rectangle{-appearance.size / 2.0f, appearance.size / 2.0f};
    if (backing)
        AddSliced(list, backing, rectangle, rectangle, appearance.Tint(Color::White));

    const Patch area{rectangle.min + Vec2(inset.left, inset.bottom), rectangle.max - Vec2(inset.right, inset.top)};
    const bool blank = !picture && color == Color::White;
    // Written so that a fill of 0 / 0 shows nothing.
    if (blank || !(fill > 0) || color.a <= 0 || area.min.x >= area.max.x || area.min.y >= area.max.y)
        return;

    const Patch whole = picture && fit != Fit::Stretch ? Fitted(area, *picture, fit) : area;
    // Contain measures the fill over the picture itself, not the bare margins beside it; Cover
    // measures it over the visible area.
    const Patch window = fit == Fit::Contain ? whole : area;
    const float amount = std::min(fill, 1.0f);
    if (round || fillMode == FillMode::Clockwise || fillMode == FillMode::CounterClockwise)
        AddSector(list, picture, whole, window, fillMode == FillMode::CounterClockwise ? -amount : amount, round,
                  appearance.Tint(color));
    else
        AddSliced(list, picture, whole, Filled(window, fillMode, amount), appearance.Tint(color));
}

}  // namespace engine
