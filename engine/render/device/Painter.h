#pragma once

#include <map>

#include "engine/render/device/FigureBatches.h"

namespace engine {

/// The draw calls: each function paints one kind of thing on the surface in use, lit as the bound frame
/// block says. Each sets the state it needs, so they may be called in any order.
class Painter {
public:
    explicit Painter(GpuCache& cache);

    /// Meshes and ground that hide what is behind them; only their depth, in a shadow pass.
    void PaintSolids(const RenderQueue& queue);
    /// Fills what nothing solid has covered. The matrix turns a point of the screen into a direction.
    void PaintSky(const Mat4& screenToRay);
    void PaintWater(const RenderQueue& queue, const std::shared_ptr<const HeightField>& bed);
    void PaintTranslucentMeshes(const RenderQueue& queue);
    void PaintList(const DrawList& list, const Mat4& toClip, bool testDepth);
    /// Lets go of what was not drawn for a while.
    void Sweep() { figures.Sweep(); }

private:
    enum class Layer { Depth, Solid, Translucent };

    /// Shaders are compiled when first needed. Both texts must be constants: they are kept as views.
    gl::Program& Use(std::string_view source, std::string_view defines = {});
    /// `placed` copies stand where the placement buffer says.
    void PaintMesh(const RenderQueue::MeshDraw& draw, Layer layer, int instances = 0, bool placed = false);
    /// The draws in `shared`, those of one mesh at once.
    void PaintShared(Layer layer);
    /// The meshes of one figure, or one mesh that belongs to none.
    void PaintFigure(std::span<const RenderQueue::MeshDraw> figure, Layer layer);
    void FillSlots(std::span<const RenderQueue::MeshDraw> figure);
    void PaintInstanced(const RenderQueue::InstancedDraw& draw, Layer layer);
    void PaintGround(const RenderQueue::GroundDraw& draw, Layer layer);
    void BindBones(std::span<const Mat4> bones);
    void BuildPatch();

    GpuCache& cache;
    FigureBatches figures{cache};
    std::map<std::pair<const char*, std::string_view>, gl::Program> programs;
    gl::Program* current = nullptr;
    gl::VertexArray noLayout;
    gl::VertexArray listLayout;
    gl::VertexArray patchLayout;
    gl::Buffer listVertices;
    gl::Buffer patchVertices;
    gl::Buffer patchIndices;
    gl::Buffer instanceBuffer;
    gl::Buffer boneBuffer;
    gl::Buffer slotBuffer;
    gl::Buffer placementBuffer;
    std::vector<const RenderQueue::MeshDraw*> shared;
    std::vector<Mat4> placements;
    std::vector<DrawVertex> listOrder;
    /// For each mesh of the figure being drawn.
    std::vector<int> firstSlots;
    int patchIndexCount = 0;
    /// The parts of one figure follow each other and share their bones.
    const Mat4* boundBones = nullptr;
    /// What was last sent as the bones' block, and how much of it the figure filled.
    std::vector<Mat4> boneBlock;
    std::size_t bonesInBlock = 0;
    /// The same for the colours of the parts of a joined figure: the slots that the last one filled.
    std::array<FigureBatches::Slot, FigureBatches::maxSlots> slotBlock{};
    std::size_t slotsInBlock = 0;
};

}  // namespace engine
