#pragma once

#include <array>
#include <tuple>
#include <unordered_map>

#include "engine/render/device/GpuCache.h"

namespace engine {

/// The skinned meshes of one animated figure (a body and all that it wears) joined into one mesh on the
/// device, so that a figure costs a draw call or two instead of one for each part of each mesh. One is kept
/// for each outfit, whoever wears it. Colours are not in it: each part of each mesh has a slot in a small
/// table that is filled as the figure is drawn, so recolouring costs nothing and the look is that of the
/// parts drawn one by one.
class FigureBatches {
public:
    /// How many parts one joined mesh can colour.
    static constexpr int maxSlots = 64;

    /// The shaders' `Slot`, member for member.
    struct Slot {
        Vec4 tint;
        Vec4 glow;
        /// Unlit, rim.
        Vec4 look;
    };

    /// Parts that are drawn alike, following each other in the index buffer.
    struct Range {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        bool translucent = false;
        bool doubleSided = false;
        float alphaCutoff = 0;
        TexturePtr picture;
    };

    struct Batch {
        GpuCache::GpuMesh mesh;
        /// The slot of each vertex.
        gl::Buffer vertexSlots;
        /// The opaque ones first.
        std::vector<Range> ranges;
        /// For each mesh of the outfit, the slot of its first part, or -1 where it is drawn by itself.
        std::vector<int> firstSlots;

    private:
        friend class FigureBatches;
        /// Keep the addresses in the key taken.
        std::vector<std::shared_ptr<const Mesh>> sources;
        int wearers = 0;
        unsigned lastDrawn = 0;
    };

    explicit FigureBatches(GpuCache& cache) : cache(cache) {}

    /// The joined mesh for the meshes of one figure, and in `firstSlots` the slot of each draw's first part,
    /// or -1 for a draw that is not in it and is to be drawn by itself. Null where no two can be joined.
    const Batch* Find(std::span<const RenderQueue::MeshDraw> figure, std::vector<int>& firstSlots);
    /// Drops what was not drawn for a while, and at once an outfit that its figure has changed.
    void Sweep();

    /// Whether a draw is translucent throughout.
    static bool Fades(const RenderQueue::MeshDraw& draw);

private:
    struct Piece {
        const Mesh* mesh;
        bool fades;
        bool operator==(const Piece&) const = default;
    };
    using Outfit = std::vector<Piece>;
    struct OutfitHash {
        std::size_t operator()(const Outfit& outfit) const;
    };

    void Join(std::span<const RenderQueue::MeshDraw> figure, std::span<const int> order, Batch& batch);

    GpuCache& cache;
    std::unordered_map<Outfit, std::unique_ptr<Batch>, OutfitHash> batches;
    /// A figure's draws as they came in one pass, and what they were given.
    struct Recent {
        std::vector<Piece> pieces;
        std::vector<int> firstSlots;
        Batch* batch = nullptr;
        /// A batch used in one frame is kept until the end of the next at least.
        unsigned frame = 0;
    };
    struct Wearing {
        Batch* batch;
        unsigned lastDrawn;
        /// A figure is drawn in several passes a frame, which may leave out different meshes, and seldom changes:
        /// the last two ways that it came are kept.
        std::array<Recent, 2> recent;
    };
    /// Notes that the figure is drawn in the batch; the batch, if it has anything to draw.
    const Batch* Wear(Wearing& wearing, Batch& batch) const;

    /// What each figure wore when it was last drawn.
    std::unordered_map<const void*, Wearing> worn;
    unsigned frame = 1;
    std::vector<int> order;
    /// For each draw of a figure, what it is sorted by: its mesh's numbers of indices and vertices, whether it fades,
    /// and its place.
    std::vector<std::tuple<std::size_t, std::size_t, bool, int>> pieceKeys;
    std::vector<Piece> pieces;
    Outfit outfit;
};

}  // namespace engine
