#pragma once

#include <array>

#include "engine/render/RenderQueue.h"
#include "engine/render/device/Gl.h"

namespace engine {

struct Atmosphere;

/// The sun's two depth maps: a small, sharp one ahead of the camera that is drawn every frame, and a wide
/// one of the scenery that is kept until it is out of date.
class ShadowMaps {
public:
    /// Where one map lies, in the space of the light.
    struct Cascade {
        Vec3 center;
        float radius = 1;

        /// From the light's space to 0..1. The scale's w is the size of a texel.
        Vec4 Scale() const;
        Vec4 Offset() const;
    };

    /// Draws a pass's depth with the given view and projection.
    using DrawDepth = std::function<void(RenderQueue::Pass, const Mat4&)>;

    ShadowMaps();

    void Update(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward, const DrawDepth& draw);
    void ForgetScenery() { farDrawnAt.reset(); }

    const Mat4& ToLight() const { return toLight; }
    const std::array<Cascade, 2>& Cascades() const { return cascades; }

private:
    Cascade Around(Vec3 point, float radius) const;
    void Draw(int layer, RenderQueue::Pass pass, const DrawDepth& draw);

    gl::TextureObject maps;
    gl::Framebuffer framebuffer;
    Mat4 toLight{1};
    std::array<Cascade, 2> cascades;
    std::optional<double> farDrawnAt;
};

}  // namespace engine
