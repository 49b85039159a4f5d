#pragma once

#include "engine/base/Ref.h"
#include "engine/render/device/Painter.h"
#include "engine/render/device/ShadowMaps.h"
#include "engine/render/device/Window.h"

namespace engine {

class Camera;

/// A window and all that lives in its context. It turns the enabled cameras into a frame: render targets
/// first, then the world at the render scale, then overlays and the interface at full size.
class Device : public Referent {
public:
    Device(const std::string& title, int width, int height, Window::Mode mode);
    ~Device() override;

    Window& GetWindow() { return window; }

    void DrawToWindow();
    Picture DrawToPicture();
    Picture ReadBack(const TexturePtr& renderTarget);
    int FarShadowsDrawn() const { return shadows.FarDrawings(); }
    int StillShadowsDrawn() const { return shadows.StillDrawings(); }

private:
    /// `output` is null for the window.
    void DrawFrame(const gl::Surface* output);
    gl::Surface& SurfaceOf(const TexturePtr& renderTarget);
    void DrawInto(const TexturePtr& renderTarget, const Camera& camera);
    void FlushList(const Mat4& toClip, bool testDepth);
    void DrawWorld(const Camera& camera, bool blurred);
    void UpdateShadows(const Camera& camera);
    /// Collects the world's near shadows and picture and the pictures of the cameras that paint textures in one pass
    /// over the renderers, for each to take as it is drawn.
    void CollectAhead(const Camera& world, std::span<const Camera* const> painting);
    /// Draws on the surface in use.
    void DrawView(const Camera& camera, bool withSky, bool withShadows);
    void SetFrameBlock(const Camera& camera, const Mat4& viewProjection, bool withShadows);

    // First, so that the context outlives the rest.
    Window window;
    GpuCache cache;
    Painter painter{cache};
    ShadowMaps shadows;
    gl::Buffer frameBlock;
    gl::Surface world;
    gl::Surface snapshot;
    std::array<gl::Surface, 3> blurSteps;
    /// What a camera shows in front of its blur.
    TexturePtr foreground;
    TexturePtr noise;
    DrawList list;
    /// The picture of a camera, collected with the world's near shadows before any of them is drawn, from where it
    /// stood then.
    struct Collected {
        const Camera* camera;
        Mat4 viewProjection;
        RenderQueue queue;
    };
    std::vector<Collected> collected;
    /// The world's near shadows collected so, and the view and projection that they were collected with.
    std::optional<std::pair<Mat4, RenderQueue>> nearCollected;
};

}  // namespace engine
