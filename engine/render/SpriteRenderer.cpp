/*
 * Queues a sprite as a blended quad for the color pass, if its bounds touch the frustum; the quad
 * itself is written later, when the view paints its blended draws.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/content/Registry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Submit(RenderQueue& queue) {
    if (!sprite || queue.pass != RenderQueue::Pass::Color)
        return;
    const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
    // A picture of 200 by 100 pixels has an aspect of 2, so the default size (0, 1) becomes 2 by
    // 1.
    const Vec2 whole(size.x > 0 ? size.x : size.y * aspect, size.y > 0 ? size.y : size.x / aspect);
    const Vec2 low = -whole * pivot, high = whole * (1.0f - pivot);
    if (!queue.frustum.Touches(Bounds{{low, 0}, {high, 0}}.Transformed(GetObject().WorldMatrix())))
        return;

    // Runs after Submit has returned, so the component must still exist when the queue is painted.
    queue.blended.push_back({sortingOrder, Position(), [this, low, high](DrawList& list) {
                                 list.transform = GetObject().WorldMatrix();
                                 list.AddQuad(sprite, low, high, color);
                             }});
}

}  // namespace engine
