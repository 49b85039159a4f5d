#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

/// Shows a flat, unlit picture in its object's XY plane, centred on it and upright to a camera that looks
/// along the object's +Z. Pitch it by 90 degrees to lay it on the ground with its top to the north.
class SpriteRenderer : public Renderer {
public:
    /// None shows nothing.
    TexturePtr sprite;
    Color color;
    /// In metres. A side of 0 follows from the other and the picture's shape.
    Vec2 size{0, 1};
    /// A greater one is drawn over a lesser; equal ones from far to near.
    int sortingOrder = 0;
    FIELDS(sprite, color, size, sortingOrder)

    void Submit(RenderQueue& queue) override;
};

}  // namespace engine
