#include "engine/render/device/FigureBatches.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/content/Skeleton.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

/// Long enough that a figure that turns out of sight and back keeps its mesh.
constexpr unsigned keptFrames = 600;

/// Meshes with such skeletons are bent alike by the same animator.
bool SameBones(const Skeleton& a, const Skeleton& b) {
    return &a == &b || std::ranges::equal(a.bones, b.bones, [](const Skeleton::Bone& x, const Skeleton::Bone& y) {
        return x.name == y.name && x.parent == y.parent && x.inverseBind == y.inverseBind;
    });
}

/// What parts need to share to be drawn by one call.
struct Look {
    bool translucent;
    bool doubleSided;
    float alphaCutoff;
    /// Which of the pictures met.
    std::size_t picture;

    auto operator<=>(const Look&) const = default;
};

}  // namespace

bool FigureBatches::Fades(const RenderQueue::MeshDraw& draw) {
    return (draw.material ? draw.material->tint.a : 1) * draw.tint.a < 1;
}

std::size_t FigureBatches::OutfitHash::operator()(const Outfit& outfit) const {
    std::size_t hash = outfit.size();
    for (const Piece& piece : outfit)
        hash = hash * 1000003 ^ (std::hash<const void*>()(piece.mesh) + piece.fades);
    return hash;
}

const FigureBatches::Batch* FigureBatches::Find(std::span<const RenderQueue::MeshDraw> figure,
                                                std::vector<int>& firstSlots) {
    // The same outfit is the same whatever order its renderers were met in. Each draw's piece is worked out once,
    // not for every comparison of the sort.
    pieces.clear();
    for (const RenderQueue::MeshDraw& draw : figure)
        pieces.push_back({draw.mesh.get(), Fades(draw)});
    Wearing& wearing = worn.try_emplace(figure.front().figure, Wearing{nullptr, frame, {}}).first->second;
    wearing.lastDrawn = frame;
    // A batch holds the meshes that it was joined from, so while it lasts the same addresses are the same meshes.
    const auto again = std::ranges::find_if(wearing.recent, [&](const Recent& recent) {
        return recent.batch && frame - recent.frame <= 1 && recent.pieces == pieces;
    });
    if (again != wearing.recent.end()) {
        again->frame = frame;
        firstSlots = again->firstSlots;
        return Wear(wearing, *again->batch);
    }

    // By what the meshes are rather than where they lie: the order of the pieces is the order of their parts in the
    // joined mesh, which decides which of two surfaces at one depth shows. Meshes of one size stay as they came. Each
    // piece's key is worked out once, not for every comparison of the sort.
    pieceKeys.clear();
    for (int draw = 0; draw < static_cast<int>(figure.size()); ++draw) {
        const Mesh& mesh = *pieces[draw].mesh;
        pieceKeys.emplace_back(mesh.indices.size(), mesh.vertices.size(), pieces[draw].fades, draw);
    }
    std::ranges::sort(pieceKeys);
    order.clear();
    for (const auto& key : pieceKeys)
        order.push_back(std::get<int>(key));
    outfit.clear();
    for (const int draw : order)
        outfit.push_back(pieces[draw]);

    auto found = batches.find(outfit);
    if (found == batches.end()) {
        found = batches.emplace(outfit, std::make_unique<Batch>()).first;
        Join(figure, order, *found->second);
    }
    Batch& batch = *found->second;
    firstSlots.assign(figure.size(), -1);
    for (std::size_t piece = 0; piece < order.size(); ++piece)
        firstSlots[order[piece]] = batch.firstSlots[piece];
    Recent& oldest = *std::ranges::min_element(wearing.recent, {}, &Recent::frame);
    oldest = {pieces, firstSlots, &batch, frame};
    return Wear(wearing, batch);
}

const FigureBatches::Batch* FigureBatches::Wear(Wearing& wearing, Batch& batch) const {
    batch.lastDrawn = frame;
    if (wearing.batch != &batch) {
        if (wearing.batch)
            --wearing.batch->wearers;
        ++batch.wearers;
        wearing.batch = &batch;
    }
    return batch.ranges.empty() ? nullptr : &batch;
}

void FigureBatches::Join(std::span<const RenderQueue::MeshDraw> figure, std::span<const int> order, Batch& batch) {
    const auto meshOf = [&](std::size_t piece) -> const Mesh& { return *figure[order[piece]].mesh; };
    for (const int draw : order)
        batch.sources.push_back(figure[draw].mesh);

    // Only meshes bent by the same bones can share them: those of the skeleton that most of them have.
    const auto sharing = [&](std::size_t piece) {
        return std::ranges::count_if(
            order, [&](int other) { return SameBones(*meshOf(piece).skeleton, *figure[other].mesh->skeleton); });
    };
    std::size_t model = 0;
    for (std::size_t piece = 1; piece < order.size(); ++piece)
        if (sharing(piece) > sharing(model))
            model = piece;

    int slots = 0;
    batch.firstSlots.assign(order.size(), -1);
    for (std::size_t piece = 0; piece < order.size(); ++piece) {
        const Mesh& mesh = meshOf(piece);
        const int parts = static_cast<int>(mesh.parts.size());
        if (parts > 0 && slots + parts <= maxSlots && SameBones(*mesh.skeleton, *meshOf(model).skeleton)) {
            batch.firstSlots[piece] = slots;
            slots += parts;
        }
    }
    if (std::ranges::count_if(batch.firstSlots, [](int slot) { return slot >= 0; }) < 2)
        return batch.firstSlots.assign(order.size(), -1);

    struct Item {
        Look look;
        std::size_t piece;
        std::size_t part;
    };
    std::vector<Item> items;
    // Pictures count in the order they are first met, not by their addresses.
    std::vector<const void*> pictures;
    for (std::size_t piece = 0; piece < order.size(); ++piece) {
        if (batch.firstSlots[piece] < 0)
            continue;
        const bool fades = Fades(figure[order[piece]]);
        for (std::size_t part = 0; part < meshOf(piece).parts.size(); ++part) {
            const MeshMaterial& material = meshOf(piece).parts[part].material;
            auto picture = std::ranges::find(pictures, material.picture.get());
            if (picture == pictures.end())
                picture = pictures.insert(picture, material.picture.get());
            items.push_back({{material.transparent || fades, material.doubleSided, material.alphaCutoff,
                              static_cast<std::size_t>(picture - pictures.begin())},
                             piece,
                             part});
        }
    }
    std::ranges::sort(items, {}, [](const Item& item) { return std::tie(item.look, item.piece, item.part); });

    // Each part has vertices of its own, since a vertex carries its part's slot.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint8_t> vertexSlots;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> remap;
    for (const Item& item : items) {
        const Mesh& mesh = meshOf(item.piece);
        const Mesh::Part& part = mesh.parts[item.part];
        if (batch.ranges.empty() || item.look != (&item - 1)->look)
            batch.ranges.push_back({.firstIndex = static_cast<std::uint32_t>(indices.size()),
                                    .translucent = item.look.translucent,
                                    .doubleSided = item.look.doubleSided,
                                    .alphaCutoff = item.look.alphaCutoff,
                                    .picture = cache.PictureOf(part.material, mesh.name)});
        batch.ranges.back().indexCount += part.indexCount;

        const auto slot = static_cast<std::uint8_t>(batch.firstSlots[item.piece] + item.part);
        remap.assign(mesh.vertices.size(), UINT32_MAX);
        for (std::uint32_t index = part.firstIndex; index < part.firstIndex + part.indexCount; ++index) {
            std::uint32_t& joined = remap[mesh.indices[index]];
            if (joined == UINT32_MAX) {
                joined = static_cast<std::uint32_t>(vertices.size());
                vertices.push_back(mesh.vertices[mesh.indices[index]]);
                vertexSlots.push_back(slot);
            }
            indices.push_back(joined);
        }
    }

    FillMesh(batch.mesh, std::move(vertices), indices);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexSlots);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(vertexSlots), vertexSlots.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(GpuCache::Slot);
    glVertexAttribIPointer(GpuCache::Slot, 1, GL_UNSIGNED_BYTE, 1, nullptr);
}

void FigureBatches::Sweep() {
    const auto stale = [&](const Batch& batch) {
        return batch.lastDrawn != frame && (batch.wearers == 0 || frame - batch.lastDrawn > keptFrames);
    };
    // A figure that has long been out of sight may be gone.
    std::erase_if(worn, [&](const auto& entry) {
        if (frame - entry.second.lastDrawn <= keptFrames)
            return false;
        --entry.second.batch->wearers;
        return true;
    });
    std::erase_if(batches, [&](const auto& entry) { return stale(*entry.second); });
    ++frame;
}

}  // namespace engine
