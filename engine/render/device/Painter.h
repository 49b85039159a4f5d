#pragma once

#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/render/device/FigureBatches.h"

namespace engine {

/// The draw calls: each function paints one kind of thing on the surface in use, lit as the bound frame
/// block says. Each sets the state it needs, so they may be called in any order.
class Painter {
public:
    explicit Painter(GpuCache& cache);

    /// Meshes and ground that hide what is behind them; only their depth, in a shadow pass.
    void PaintSolids(const RenderQueue& queue, const RenderQueue::LeftOut& leftOut = {});
    /// Fills what nothing solid has covered. The matrix turns a point of the screen into a direction.
    void PaintSky(const Mat4& screenToRay);
    void PaintWater(const RenderQueue& queue, const std::shared_ptr<const HeightField>& bed);
    void PaintTranslucentMeshes(const RenderQueue& queue);
    void PaintList(const DrawList& list, const Mat4& toClip, bool testDepth);
    /// Lets go of what was not drawn for a while.
    void Sweep();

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
    /// For each part of the draw's mesh, the colour that its material puts in place of the modelled one, if any.
    const std::vector<std::optional<Vec3>>& RecolouredParts(const RenderQueue::MeshDraw& draw);
    /// `place` is the draw's place among the queue's copies of props.
    void PaintInstanced(const RenderQueue::InstancedDraw& draw, Layer layer, std::size_t place);
    void PaintGround(const RenderQueue::GroundDraw& draw, Layer layer);
    void BindBones(std::span<const Mat4> bones);
    /// Binds the layout of the frame's next list and sends it `listOrder`, where it does not hold that already.
    void SendList();
    void BuildPatch();

    GpuCache& cache;
    FigureBatches figures{cache};
    std::map<std::pair<const char*, std::string_view>, gl::Program> programs;
    gl::Program* current = nullptr;
    gl::VertexArray noLayout;
    gl::VertexArray patchLayout;
    gl::Buffer patchVertices;
    gl::Buffer patchIndices;
    gl::Buffer instanceBuffer;
    gl::Buffer placementBuffer;
    /// The copies of props that each place in a view's list was last filled with, on the device in a buffer of its
    /// own: the ground and its props give a standing eye the same copies from frame to frame, so most are sent once.
    /// Pictures and depth passes keep theirs apart. The buffers are never let go of, since a layout that read one
    /// would go on reading it under a name given to another.
    struct KeptCopies {
        gl::Buffer buffer;
        std::vector<RenderQueue::Instance> instances;
    };
    std::array<std::deque<KeptCopies>, 2> keptCopies;
    std::vector<const RenderQueue::MeshDraw*> shared;
    std::vector<Mat4> placements;
    std::vector<DrawVertex> listOrder;
    /// The vertices that each list of a frame, by its place in the frame's order of lists, was last sent, in a buffer
    /// of its own with its layout: the display and its texts mostly stay as they were from frame to frame, so only
    /// what changed is sent. A frame paints only a few lists, and their buffers are kept for as long as the painter.
    struct KeptList {
        gl::VertexArray layout;
        gl::Buffer buffer;
        std::vector<DrawVertex> vertices;
    };
    std::deque<KeptList> keptLists;
    std::size_t listsPainted = 0;
    /// Batches of a list that look alike and go in one call: where on the screen they may fall, from -1 to 1, and
    /// where their vertices lie in `listOrder`. Kept from list to list, as are the batches' groups, in the list's
    /// order.
    struct ListGroup {
        const DrawList::Batch* look;
        Vec2 low{1e9f};
        Vec2 high{-1e9f};
        int first = 0;
        int count = 0;
    };
    std::vector<ListGroup> listGroups;
    std::vector<std::size_t> batchGroups;
    /// For each mesh of the figure being drawn.
    std::vector<int> firstSlots;
    int patchIndexCount = 0;
    /// The parts of one figure follow each other and share their bones.
    const Mat4* boundBones = nullptr;
    /// A figure's bones, once sent, stay in a buffer of their own while they are the same, so that its shadow and its
    /// picture, and a figure that stands still, send them once. Beside it is the block as it was sent, whole, and how
    /// many bones the figure filled it with, so that it is compared and sent from the one copy.
    struct SentBones {
        gl::Buffer buffer;
        std::vector<Mat4> block;
        std::size_t count = 0;
        unsigned lastBound = 0;
    };
    std::unordered_map<const Mat4*, SentBones> sentBones;

    /// The colours that a material gives a mesh's parts, found by the parts' names once for each mesh and state of the
    /// material's colours rather than at every draw.
    struct Recolouring {
        std::weak_ptr<const Mesh> mesh;
        std::vector<std::optional<Vec3>> parts;
    };
    struct RecolouringKey {
        const Mesh* mesh;
        std::uint64_t colors;
        bool operator==(const RecolouringKey&) const = default;
    };
    struct HashRecolouringKey {
        std::size_t operator()(const RecolouringKey& key) const {
            return std::hash<const void*>()(key.mesh) ^ (std::hash<std::uint64_t>()(key.colors) * 0x9E3779B97F4A7C15u);
        }
    };
    std::unordered_map<RecolouringKey, Recolouring, HashRecolouringKey> recolourings;
    std::size_t nextRecolouringSwept = 0;

    /// What one mesh of a joined figure takes its slots' looks from.
    struct LookSource {
        const Mesh* mesh;
        const Material* material;
        std::uint64_t colorsRevision;
        Color materialTint;
        Color materialGlow;
        float rim;
        bool unlit;
        Color tint;
        bool skinned;
        int firstSlot;
        bool operator==(const LookSource&) const = default;
    };
    /// The slots that a figure was last filled with, in a block of its own, and what from: a figure drawn again as it
    /// was, as most are from frame to frame and from view to view, sends nothing.
    struct FilledFigure {
        std::vector<LookSource> sources;
        /// Held, so that while they are kept here no other mesh can take their addresses.
        std::vector<std::shared_ptr<const Mesh>> meshes;
        gl::Buffer buffer;
        unsigned lastDrawn = 0;
    };
    std::unordered_map<const void*, FilledFigure> filledFigures;
    unsigned sweeps = 0;
    std::vector<LookSource> sources;
    std::vector<std::size_t> slotOrder;
};

}  // namespace engine
