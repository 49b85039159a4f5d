#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

/// Shows a flat, unlit picture in its object's XY plane, upright to a camera that looks along the object's +Z, with
/// its `pivot` on the object. Pitch it by 90 degrees to lay it on the ground with its top to the north.
class SpriteRenderer : public Renderer {
public:
    /// None shows nothing.
    TexturePtr sprite;
    Color color;
    /// In metres. A side of 0 follows from the other and the picture's shape.
    Vec2 size{0, 1};
    /// A greater one is drawn over a lesser; equal ones from far to near.
    int sortingOrder = 0;
    /// The point of the picture that stands on the object, in shares of its size from its lower left: its middle, or
    /// the tip of a pin that points at where it stands.
    Vec2 pivot{0.5f};
    FIELDS(sprite, color, size, sortingOrder, pivot)

    void Submit(RenderQueue& queue) override;
};

}  // namespace engine
