#pragma once

#include <array>

#include "engine/render/RenderQueue.h"
#include "engine/render/device/Gl.h"

namespace engine {

struct Atmosphere;

/// The sun's two depth maps: a small, sharp one ahead of the camera that is drawn every frame, and a wide
/// one of the scenery that is kept until it is out of date. The wide one is looked at again every few seconds, and
/// drawn again only if the light, its place or what it would take in has changed since it was drawn. Of the sharp
/// one, what stood as it was since the frame before is drawn once into a map of its own, which is copied in while
/// the light and the map's place are the same and all of it stands as it was; only the rest is drawn anew.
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

    /// What a pass takes in with the given view and projection.
    using CollectDepth = std::function<RenderQueue(RenderQueue::Pass, const Mat4&)>;
    /// Draws the depth of what was collected, but for what is left out, with the view and projection that it was
    /// collected with.
    using PaintDepth = std::function<void(const RenderQueue&, const Mat4&, const RenderQueue::LeftOut&)>;

    ShadowMaps();

    void Update(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward, const CollectDepth& collect,
                const PaintDepth& paint);
    /// The view and projection that the next `Update` from there will collect the sharp map's casters with, so that
    /// they can be collected ahead of it with other views.
    Mat4 NearView(const Atmosphere& atmosphere, Vec3 eye, Vec3 forward) const;
    void ForgetScenery();

    const Mat4& ToLight() const { return toLight; }
    const std::array<Cascade, 2>& Cascades() const { return cascades; }
    /// How many times the wide map has been drawn.
    int FarDrawings() const { return farDrawings; }
    /// How many times what stands still in the sharp map has been drawn into its own.
    int StillDrawings() const { return stillDrawings; }

private:
    /// What the wide map was last drawn from. It holds the meshes and grounds, so that while it is kept the same
    /// addresses are the same things.
    struct FarCasters {
        RenderQueue queue;
        /// Whether each mesh was left out for fading; its material may have changed in place since.
        std::vector<bool> fading;

        bool Same(const RenderQueue& other) const;
    };

    /// What stood still in the sharp map, drawn into a map of its own, and what it was drawn from and where.
    struct StillCasters {
        /// Meshes posed by no bones, copies and grounds. It holds the meshes and grounds, so that while it is kept
        /// the same addresses are the same things.
        RenderQueue queue;
        Mat4 toLight{1};
        Vec3 center{0};
        float radius = 0;
        bool drawn = false;
        gl::TextureObject map;
        gl::Framebuffer framebuffer;
    };

    void DrawNear(RenderQueue casters, bool sameLight, const PaintDepth& paint);
    /// Of what was drawn beside the map of what stands still, keeps what may stand still, to be looked at next.
    void KeepRest(const RenderQueue& casters, const std::array<std::vector<char>, 3>& marks);
    static Cascade NearAround(const Mat4& light, const Atmosphere& atmosphere, Vec3 eye, Vec3 forward);
    static Cascade Around(const Mat4& light, Vec3 point, float radius);
    static Mat4 ViewOf(const Mat4& light, const Cascade& cascade);
    Mat4 ViewOf(const Cascade& cascade) const { return ViewOf(toLight, cascade); }
    void Draw(int layer, const RenderQueue& queue, const PaintDepth& paint);

    gl::TextureObject maps;
    gl::Framebuffer framebuffer;
    Mat4 toLight{1};
    std::array<Cascade, 2> cascades;
    std::optional<double> farDrawnAt;
    FarCasters farCasters;
    int farDrawings = 0;
    StillCasters still;
    /// What the sharp map took in the frame before, and where it lay then.
    RenderQueue nearBefore;
    std::optional<Cascade> nearBeforeAt;
    /// What of the sharp map's casters that may stand still was drawn with the figures in the frame before.
    RenderQueue restBefore;
    int stillDrawings = 0;
};

}  // namespace engine
