#pragma once

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A level sheet of water at its object's height. It takes its depth and its shores from the terrain.
class Water : public Renderer {
public:
    /// Along X and Z, around the object. Zero is a sea that reaches the horizon.
    Vec2 size{0};
    Color shallowColor = Color::FromBytes(86, 190, 182);
    Color deepColor = Color::FromBytes(30, 104, 150);
    FIELDS(size, shallowColor, deepColor)

    void Submit(RenderQueue& queue) override;
};

}  // namespace engine
