/*
 * Converts points between a widget's own units and the space of its frame, tints colours and
 * narrows clips, for the appearance that is handed down a widget tree.
 */
#include "engine/widgets/core/WidgetPart.h"

namespace engine {

Color Appearance::Tint(Color color) const {
    return {color.r * brightness, color.g * brightness, color.b * brightness, color.a * alpha};
}

Vec2 Appearance::ToScreen(Vec2 local) const {
    return Vec2(frame * Vec4(local, 0, 1));
}

Vec2 Appearance::ToLocal(Vec2 pixel) const {
    const glm::mat2 axes(Vec2{frame[0]}, Vec2{frame[1]});
    if (glm::determinant(axes) == 0)
        return Vec2(1e9f);  // Scaled to nothing: every pixel is far outside.
    return glm::inverse(axes) * (pixel - Vec2(frame[3]));
}

void Appearance::ClipTo(Vec2 min, Vec2 max) {
    if (inWorld)
        return;
    const Vec2 a = ToScreen(min);
    const Vec2 b = ToScreen(max);
    DrawList::Clip own{glm::min(a, b), glm::max(a, b)};
    if (clip)
        own = {glm::max(own.min, clip->min), glm::min(own.max, clip->max)};
    // Rectangles that do not overlap would leave the maximum below the minimum: 0 to 10 with 20 to
    // 30 becomes the empty 20 to 20.
    clip = {own.min, glm::max(own.min, own.max)};
}

}  // namespace engine
