#pragma once

#include <functional>
#include <list>

#include "engine/content/Mesh.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"

namespace engine {

struct Material;

/// A grid of heights with one picture laid over all of it.
struct HeightField {
    /// Cells along each side of a patch, the piece in which the ground is culled and coarsened.
    static constexpr int patchCells = 16;

    Vec3 origin{0};
    Vec2 cellSize{1};
    int columns = 0;
    int rows = 0;
    /// World heights, row by row.
    std::vector<float> heights;
    TexturePtr colors;

    Vec2 Size() const { return cellSize * Vec2(columns - 1, rows - 1); }
};

/// All that one pass of one camera is to draw. Renderers fill it and the device reads it, so deciding
/// what is visible needs no device.
struct RenderQueue {
    enum class Pass { Color, NearShadow, FarShadow };

    struct MeshDraw {
        std::shared_ptr<const Mesh> mesh;
        Mat4 world{1};
        const Material* material = nullptr;
        /// Empty for a mesh drawn as it was modelled.
        std::span<const Mat4> bones;
        Color tint{1, 1, 1, 1};
        /// What the skinned meshes of one animated figure share, so that they can be drawn together; else null.
        const void* figure = nullptr;
    };

    struct Instance {
        Vec3 position;
        float scale;
        float cosYaw;
        float sinYaw;
        float brightness;
    };

    struct InstancedDraw {
        std::shared_ptr<const Mesh> mesh;
        std::vector<Instance> instances;
    };

    struct Patch {
        float column;
        float row;
        /// How many of the field's cells one cell of the patch spans.
        float step;
        float skirtDepth;
    };

    struct GroundDraw {
        std::shared_ptr<const HeightField> field;
        std::vector<Patch> patches;
    };

    struct WaterDraw {
        /// Places a square of side 1.
        Mat4 world;
        Color shallow;
        Color deep;
    };

    /// Blended triangles, written once the order is known: by `order`, then from far to near.
    struct BlendedDraw {
        int order;
        Vec3 position;
        std::function<void(DrawList&)> write;
    };

    Pass pass = Pass::Color;
    Frustum frustum;
    /// The camera's, in shadow passes too, so that a shadow has the level of detail of what casts it.
    Vec3 eye{0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    /// In the picture, the copies of props that stand between the eye and any of these are left out
    /// (`Camera::seenThroughTo`), and so out of its sharp shadows.
    std::vector<Vec3> seenThroughTo;

    /// Whether it leaves out what the picture leaves out: the picture, and the sharp shadows about the eye, which
    /// would otherwise show a shadow of nothing on the ground. The wide map lies beyond what the view leaves out.
    bool LeavesOutAsThePicture() const { return pass != Pass::FarShadow; }

    /// Whether a figure, with all that it may reach, touches the view, and how far its middle stands from the eye:
    /// worked out for the first of its meshes and kept for the others, as the view takes in all of a figure or none
    /// of it.
    struct FigureSight {
        const void* figure;
        float reach;
        bool inView;
        /// Where its middle stood when `distance` was measured.
        Vec3 middle;
        float distance;
    };

    /// In a picture from near to far; in a shadow, which only writes depth, in the order met. Either way the meshes
    /// of one figure follow each other.
    std::vector<MeshDraw> meshes;
    std::vector<InstancedDraw> instanced;
    std::vector<GroundDraw> grounds;
    std::vector<WaterDraw> waters;
    std::list<BlendedDraw> blended;
    std::vector<FigureSight> figuresSeen;

    /// What a painting leaves out of a queue: a mark for each mesh, copies and ground, or none for nothing.
    struct LeftOut {
        std::span<const char> meshes, instanced, grounds;
    };

    /// The smallest radius worth drawing in this pass: a tuft of grass casts no shadow.
    float SmallestRadius() const { return pass == Pass::Color ? 0.0f : pass == Pass::NearShadow ? 0.45f : 1.5f; }
};

}  // namespace engine
