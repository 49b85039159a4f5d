#include "engine/render/device/Painter.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/content/Skeleton.h"
#include "engine/render/Material.h"
#include "engine/render/device/Shaders.h"
#include "engine/render/device/SweepShare.h"

namespace engine {

namespace {

/// Light that only adds turns white on sunlit ground. Hiding some of the ground keeps its hue.
constexpr float additiveCover = 0.65f;
/// A sweep of what was found for meshes looks at one of these shares of it: a lookup already tells a mesh let go
/// of from a new one at its address.
constexpr std::size_t sweptShares = 16;

Vec3 Rgb(Color color) {
    return {color.r, color.g, color.b};
}
Vec4 Rgba(Color color) {
    return {color.r, color.g, color.b, color.a};
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void SetState(bool blend, bool testDepth) {
    Switch(GL_BLEND, blend);
    Switch(GL_DEPTH_TEST, testDepth);
    glDepthMask(blend ? GL_FALSE : GL_TRUE);
    glDisable(GL_CULL_FACE);
}

template <class T>
void Fill(GLenum target, unsigned buffer, std::span<const T> items, GLenum usage) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(items.size_bytes()), items.data(), usage);
}

/// The first vertex in which two lists of one length differ and the one after their last difference; the same
/// twice where they do not differ. Compared as bytes, in runs, so that lists that are nearly the same cost little.
std::pair<std::size_t, std::size_t> ChangedStretch(std::span<const DrawVertex> was, std::span<const DrawVertex> is) {
    constexpr std::size_t run = 32;
    const auto same = [&](std::size_t from, std::size_t count) {
        return std::memcmp(was.data() + from, is.data() + from, count * sizeof(DrawVertex)) == 0;
    };
    std::size_t first = 0, end = is.size();
    while (first < end && same(first, std::min(run, end - first)))
        first += std::min(run, end - first);
    while (first < end && same(first, 1))
        ++first;
    while (end > first && same(end - std::min(run, end - first), std::min(run, end - first)))
        end -= std::min(run, end - first);
    while (end > first && same(end - 1, 1))
        --end;
    return {first, end};
}

/// Where an index starts in the bound index buffer, in the form that GL takes it.
const void* AtIndex(std::uint32_t first) {
    return gl::Offset(std::size_t{first} * sizeof(std::uint32_t));
}

const Material& MaterialOf(const RenderQueue::MeshDraw& draw) {
    static const Material plain;
    return draw.material ? *draw.material : plain;
}

/// How a part looks under an instance's material.
FigureBatches::Slot LookOf(const MeshMaterial& part, const GpuCache::PartColors& colors,
                           const std::vector<std::optional<Vec3>>& recoloured, std::size_t index,
                           const RenderQueue::MeshDraw& draw) {
    const Material& material = MaterialOf(draw);
    Vec4 color(colors.base, part.transparent ? part.baseColor.a : 1);
    if (index < recoloured.size() && recoloured[index])
        color = {*recoloured[index], color.a};
    const Vec3 own = colors.glow;
    return {
        .tint = color * Rgba(material.tint) * Rgba(draw.tint),
        .glow = Vec4(own + Rgb(material.glow), std::max({own.r, own.g, own.b})),
        .look = Vec4(material.unlit ? 1.0f : 0.0f, std::max(material.rim, draw.bones.empty() ? 0.0f : 0.14f), 0, 0)};
}

/// How a mesh's vertices are placed in the world.
enum class Form { Modelled, Skinned, Instanced, Joined, Placed };

std::string_view MeshVariant(bool depthOnly, bool textured, Form form) {
    static constexpr std::string_view variants[3][5] = {
        {"", "SKINNED", "INSTANCED", "SKINNED JOINED", "PLACED"},
        {"TEXTURED", "TEXTURED SKINNED", "TEXTURED INSTANCED", "TEXTURED SKINNED JOINED", "TEXTURED PLACED"},
        {"DEPTH_ONLY", "DEPTH_ONLY SKINNED", "DEPTH_ONLY INSTANCED", "DEPTH_ONLY SKINNED", "DEPTH_ONLY PLACED"}};
    return variants[depthOnly ? 2 : textured ? 1 : 0][static_cast<int>(form)];
}

/// Whether a draw may be made as one of many copies of its mesh.
bool CanShare(const RenderQueue::MeshDraw& draw) {
    return !draw.figure && draw.bones.empty() && !FigureBatches::Fades(draw);
}

/// Draws that only their place tells apart.
auto SharingKey(const RenderQueue::MeshDraw& draw) {
    return std::tuple(reinterpret_cast<std::uintptr_t>(draw.mesh.get()),
                      reinterpret_cast<std::uintptr_t>(draw.material), glm::determinant(glm::mat3(draw.world)) < 0,
                      draw.tint.r, draw.tint.g, draw.tint.b, draw.tint.a);
}

/// Where on the screen a batch of a list may fall, from -1 to 1; everywhere if it reaches behind the eye.
struct Extent {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};

    void Add(const Extent& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    bool Meets(const Extent& other) const {
        return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
    }
};

Extent ExtentOf(std::span<const DrawVertex> vertices, const Mat4& toClip) {
    Extent extent;
    for (const DrawVertex& vertex : vertices) {
        const Vec4 clip = toClip * Vec4(vertex.position, 1);
        if (clip.w < 1e-4f)
            return {Vec2(-1e9f), Vec2(1e9f)};
        extent.Add({Vec2(clip) / clip.w, Vec2(clip) / clip.w});
    }
    return extent;
}

bool LookAlike(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.blend == b.blend && a.onTop == b.onTop && a.clip == b.clip;
}

/// Calls `paint` with the meshes of each figure together and with each other mesh alone, in the queue's
/// order or against it.
template <class Paint>
void ForEachFigure(std::span<const RenderQueue::MeshDraw> meshes, bool backwards, const Paint& paint) {
    const auto together = [&](std::size_t a, std::size_t b) {
        return meshes[a].figure && meshes[a].figure == meshes[b].figure;
    };
    if (!backwards) {
        for (std::size_t first = 0, end = 0; first < meshes.size(); first = end) {
            for (end = first + 1; end < meshes.size() && together(first, end);)
                ++end;
            paint(meshes.subspan(first, end - first));
        }
        return;
    }
    for (std::size_t end = meshes.size(), first = 0; end > 0; end = first) {
        for (first = end - 1; first > 0 && together(end - 1, first - 1);)
            --first;
        paint(meshes.subspan(first, end - first));
    }
}

}  // namespace

Painter::Painter(GpuCache& cache) : cache(cache) {
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    BuildPatch();
}

void Painter::PaintSolids(const RenderQueue& queue, const RenderQueue::LeftOut& leftOut) {
    const auto left = [](std::span<const char> marks, std::size_t at) { return !marks.empty() && marks[at]; };
    const Layer layer = queue.pass == RenderQueue::Pass::Color ? Layer::Solid : Layer::Depth;
    SetState(false, true);
    boundBones = nullptr;
    // The ground goes last: whatever stands on it has then saved shading it.
    shared.clear();
    ForEachFigure(queue.meshes, false, [&](auto figure) {
        if (left(leftOut.meshes, static_cast<std::size_t>(figure.data() - queue.meshes.data())))
            return;
        if (figure.size() == 1 && CanShare(figure.front()))
            shared.push_back(&figure.front());
        else
            PaintFigure(figure, layer);
    });
    PaintShared(layer);
    for (std::size_t place = 0; place < queue.instanced.size(); ++place)
        if (!left(leftOut.instanced, place))
            PaintInstanced(queue.instanced[place], layer, place);
    for (std::size_t place = 0; place < queue.grounds.size(); ++place)
        if (!left(leftOut.grounds, place))
            PaintGround(queue.grounds[place], layer);
}

void Painter::PaintSky(const Mat4& screenToRay) {
    SetState(false, true);
    Use(shaders::sky).Set("model", screenToRay);
    glBindVertexArray(noLayout);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Painter::PaintWater(const RenderQueue& queue, const std::shared_ptr<const HeightField>& bed) {
    if (queue.waters.empty())
        return;

    SetState(true, true);
    gl::Program& program = Use(shaders::water);
    if (bed) {
        gl::Bind(gl::PictureUnit, cache.Get(bed).smooth);
        // A sample stands in the middle of its texel.
        const Vec2 scale = 1.0f / (bed->cellSize * Vec2(bed->columns, bed->rows));
        program.Set("pictureMapping", Vec4(scale, (bed->cellSize * 0.5f - Vec2(bed->origin.x, bed->origin.z)) * scale));
    } else {
        cache.Bind(gl::PictureUnit, nullptr);
        program.Set("pictureMapping", Vec4(0));
    }
    program.Set("bedLevel", bed ? bed->origin.y : -1e4f);

    glBindVertexArray(noLayout);
    for (const RenderQueue::WaterDraw& water : queue.waters) {
        program.Set("model", water.world);
        program.Set("shallow", Rgb(water.shallow));
        program.Set("deep", Rgb(water.deep));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

void Painter::PaintTranslucentMeshes(const RenderQueue& queue) {
    SetState(true, true);
    // The queue has them from near to far.
    ForEachFigure(queue.meshes, true, [&](auto figure) { PaintFigure(figure, Layer::Translucent); });
    for (std::size_t place = 0; place < queue.instanced.size(); ++place)
        if (std::ranges::any_of(queue.instanced[place].mesh->parts,
                                [](const Mesh::Part& part) { return part.material.transparent; }))
            PaintInstanced(queue.instanced[place], Layer::Translucent, place);
}

void Painter::PaintList(const DrawList& list, const Mat4& toClip, bool testDepth) {
    if (list.Batches().empty())
        return;

    // A batch joins an earlier one that looks alike when nothing drawn in between overlaps it: where
    // nothing overlaps, the order of blended triangles makes no difference.
    listGroups.clear();
    batchGroups.clear();
    for (const DrawList::Batch& batch : list.Batches()) {
        const Extent extent = ExtentOf(list.Vertices().subspan(batch.first, batch.count), toClip);
        std::size_t joined = listGroups.size();
        while (joined > 0 && !LookAlike(*listGroups[joined - 1].look, batch) &&
               !Extent{listGroups[joined - 1].low, listGroups[joined - 1].high}.Meets(extent))
            --joined;
        if (joined == 0 || !LookAlike(*listGroups[joined - 1].look, batch)) {
            listGroups.push_back({.look = &batch});
            joined = listGroups.size();
        }
        ListGroup& group = listGroups[joined - 1];
        group.low = glm::min(group.low, extent.min);
        group.high = glm::max(group.high, extent.max);
        group.count += batch.count;
        batchGroups.push_back(joined - 1);
    }
    // Each group's vertices together, its batches' in the list's order.
    int placed = 0;
    for (ListGroup& group : listGroups) {
        group.first = std::exchange(placed, placed + group.count);
        group.count = 0;
    }
    listOrder.resize(static_cast<std::size_t>(placed));
    for (std::size_t index = 0; index < batchGroups.size(); ++index) {
        const DrawList::Batch& batch = list.Batches()[index];
        ListGroup& group = listGroups[batchGroups[index]];
        std::ranges::copy(list.Vertices().subspan(batch.first, batch.count),
                          listOrder.begin() + group.first + group.count);
        group.count += batch.count;
    }

    SetState(true, testDepth);
    gl::Program& program = Use(shaders::unlit);
    program.Set("model", toClip);
    SendList();

    for (const ListGroup& group : listGroups) {
        const DrawList::Batch& batch = *group.look;
        cache.Bind(gl::PictureUnit, batch.texture);
        const bool upsideDown = batch.texture && batch.texture->IsRenderTarget();
        program.Set("style", Vec2(upsideDown, batch.blend == DrawList::Blend::Alpha ? 1 : additiveCover));
        Switch(GL_DEPTH_TEST, testDepth && !batch.onTop);
        Switch(GL_SCISSOR_TEST, batch.clip.has_value());
        if (batch.clip) {
            constexpr float beyondAnyScreen = 32768;
            const glm::ivec2 low(glm::round(glm::clamp(batch.clip->min, 0.0f, beyondAnyScreen)));
            const glm::ivec2 high(glm::round(glm::clamp(batch.clip->max, 0.0f, beyondAnyScreen)));
            glScissor(low.x, low.y, std::max(high.x - low.x, 0), std::max(high.y - low.y, 0));
        }
        glDrawArrays(GL_TRIANGLES, group.first, group.count);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Painter::SendList() {
    if (listsPainted == keptLists.size()) {
        KeptList& made = keptLists.emplace_back();
        glBindVertexArray(made.layout);
        glBindBuffer(GL_ARRAY_BUFFER, made.buffer);
        SetFloatAttribute(GpuCache::Position, 3, sizeof(DrawVertex), offsetof(DrawVertex, position));
        SetFloatAttribute(GpuCache::Uv, 2, sizeof(DrawVertex), offsetof(DrawVertex, uv));
        SetFloatAttribute(GpuCache::VertexColor, 4, sizeof(DrawVertex), offsetof(DrawVertex, color));
    }
    KeptList& kept = keptLists[listsPainted++];
    glBindVertexArray(kept.layout);
    if (kept.vertices.size() != listOrder.size()) {
        kept.vertices = listOrder;
        Fill<DrawVertex>(GL_ARRAY_BUFFER, kept.buffer, listOrder, GL_STREAM_DRAW);
        return;
    }
    // Of a list as long as the last, only the stretch from its first change to its last is sent: the display
    // mostly changes in a mark or two.
    const auto [first, end] = ChangedStretch(kept.vertices, listOrder);
    if (first == end)
        return;
    std::copy(listOrder.begin() + first, listOrder.begin() + end, kept.vertices.begin() + first);
    glBindBuffer(GL_ARRAY_BUFFER, kept.buffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(DrawVertex)),
                    static_cast<GLsizeiptr>((end - first) * sizeof(DrawVertex)), listOrder.data() + first);
}

gl::Program& Painter::Use(std::string_view source, std::string_view defines) {
    gl::Program& program = programs.try_emplace({source.data(), defines}, source, defines).first->second;
    if (std::exchange(current, &program) != &program)
        program.Use();
    return program;
}

void Painter::PaintMesh(const RenderQueue::MeshDraw& draw, Layer layer, int instances, bool placed) {
    const GpuCache::GpuMesh& copy = cache.Get(draw.mesh);
    const std::vector<GpuCache::PartColors>& colors = cache.ColorsOf(draw.mesh);
    const bool fades = FigureBatches::Fades(draw);
    const std::vector<Mesh::Part>& parts = draw.mesh->parts;

    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Mesh::Part& part = parts[index];
        const bool translucent = part.material.transparent || fades;
        if (translucent != (layer == Layer::Translucent))
            continue;
        // Depth is all that a shadow takes from a part, so the next parts can come with it.
        std::uint32_t indexCount = part.indexCount;
        if (layer == Layer::Depth && !fades)
            for (; index + 1 < parts.size() && !parts[index + 1].material.transparent &&
                   parts[index + 1].firstIndex == part.firstIndex + indexCount;
                 ++index)
                indexCount += parts[index + 1].indexCount;

        const TexturePtr& picture = copy.pictures[index];
        const Form form = placed               ? Form::Placed
                          : instances > 0      ? Form::Instanced
                          : draw.bones.empty() ? Form::Modelled
                                               : Form::Skinned;
        gl::Program& program = Use(shaders::mesh, MeshVariant(layer == Layer::Depth, picture != nullptr, form));
        program.Set("model", draw.world);
        if (layer != Layer::Depth) {
            const FigureBatches::Slot look = LookOf(part.material, colors[index], RecolouredParts(draw), index, draw);
            program.Set("tint", look.tint);
            program.Set("glow", look.glow);
            program.Set("unlit", look.look.x);
            program.Set("rim", look.look.y);
            if (picture) {
                cache.Bind(gl::PictureUnit, picture);
                program.Set("cutoff", part.material.alphaCutoff);
            }
        }
        BindBones(draw.bones);
        Switch(GL_CULL_FACE, !part.material.doubleSided && layer != Layer::Depth);
        glFrontFace(glm::determinant(glm::mat3(draw.world)) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(copy.layout);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                                AtIndex(part.firstIndex), std::max(instances, 1));
    }
}

void Painter::PaintFigure(std::span<const RenderQueue::MeshDraw> figure, Layer layer) {
    const FigureBatches::Batch* batch = figure.size() > 1 ? figures.Find(figure, firstSlots) : nullptr;
    const RenderQueue::MeshDraw* joined = nullptr;
    for (std::size_t draw = 0; draw < figure.size(); ++draw) {
        if (!batch || firstSlots[draw] < 0)
            PaintMesh(figure[draw], layer);
        else if (!joined)
            joined = &figure[draw];
    }
    const auto drawn = [&](const FigureBatches::Range& range) {
        return range.translucent == (layer == Layer::Translucent);
    };
    if (!joined || std::ranges::none_of(batch->ranges, drawn))
        return;

    BindBones(joined->bones);
    glFrontFace(glm::determinant(glm::mat3(joined->world)) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(batch->mesh.layout);
    const auto paint = [&](std::uint32_t firstIndex, std::uint32_t indexCount) {
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, AtIndex(firstIndex),
                                1);
    };
    if (layer == Layer::Depth) {
        // The opaque parts come first and, for depth alone, need nothing of their own.
        std::uint32_t indexCount = 0;
        for (const FigureBatches::Range& range : batch->ranges)
            indexCount += range.translucent ? 0 : range.indexCount;
        Use(shaders::mesh, MeshVariant(true, false, Form::Skinned)).Set("model", joined->world);
        glDisable(GL_CULL_FACE);
        return paint(0, indexCount);
    }

    FillSlots(figure);
    for (const FigureBatches::Range& range : batch->ranges) {
        if (!drawn(range))
            continue;
        gl::Program& program = Use(shaders::mesh, MeshVariant(false, range.picture != nullptr, Form::Joined));
        program.Set("model", joined->world);
        if (range.picture) {
            cache.Bind(gl::PictureUnit, range.picture);
            program.Set("cutoff", range.alphaCutoff);
        }
        Switch(GL_CULL_FACE, !range.doubleSided);
        paint(range.firstIndex, range.indexCount);
    }
}

const std::vector<std::optional<Vec3>>& Painter::RecolouredParts(const RenderQueue::MeshDraw& draw) {
    static const std::vector<std::optional<Vec3>> none;
    const Material& material = MaterialOf(draw);
    if (material.colors.empty())
        return none;
    auto [found, added] = recolourings.try_emplace({draw.mesh.get(), material.ColorsRevision()});
    Recolouring& known = found->second;
    // A mesh let go of may leave its place to another; the one kept here keeps its own count alive.
    if (added || known.mesh.owner_before(draw.mesh) || draw.mesh.owner_before(known.mesh)) {
        known.mesh = draw.mesh;
        known.parts.assign(draw.mesh->parts.size(), std::nullopt);
        for (std::size_t index = 0; index < known.parts.size(); ++index)
            if (const auto slot = material.colors.find(draw.mesh->parts[index].material.name);
                slot != material.colors.end())
                known.parts[index] = Rgb(slot->second);
    }
    return known.parts;
}

void Painter::Sweep() {
    figures.Sweep();
    listsPainted = 0;
    // What a figure long out of sight was filled with would hold its meshes.
    std::erase_if(filledFigures, [&](const auto& known) { return sweeps - known.second.lastDrawn > 1; });
    std::erase_if(sentBones, [&](const auto& sent) { return sweeps - sent.second.lastBound > 1; });
    ++sweeps;
    // Each change of a material's colours leaves what was found for the last, as does each mesh let go of.
    if (recolourings.size() > 4096)
        recolourings.clear();
    else
        SweepShare(recolourings, nextRecolouringSwept, sweptShares,
                   [](const auto& known) { return known.second.mesh.expired(); });
}

void Painter::FillSlots(std::span<const RenderQueue::MeshDraw> figure) {
    // A figure's meshes may come in another order from view to view, as they are sorted by distance; their slots
    // stay where they are.
    slotOrder.clear();
    for (std::size_t draw = 0; draw < figure.size(); ++draw)
        if (firstSlots[draw] >= 0)
            slotOrder.push_back(draw);
    std::ranges::sort(slotOrder, {}, [&](std::size_t draw) { return firstSlots[draw]; });
    const auto sourceOf = [&](std::size_t draw) {
        const RenderQueue::MeshDraw& one = figure[draw];
        const Material& material = MaterialOf(one);
        return LookSource{
            one.mesh.get(), one.material, material.ColorsRevision(), material.tint,   material.glow, material.rim,
            material.unlit, one.tint,     !one.bones.empty(),        firstSlots[draw]};
    };
    FilledFigure& known = filledFigures[figure.front().figure];
    known.lastDrawn = sweeps;
    // Compared where they stand: most figures come as they were, and then nothing is written down.
    if (!std::ranges::equal(slotOrder, known.sources, {}, sourceOf)) {
        sources.clear();
        std::ranges::transform(slotOrder, std::back_inserter(sources), sourceOf);
        // The figure's own block, empty past its slots.
        std::array<FigureBatches::Slot, FigureBatches::maxSlots> block{};
        known.meshes.clear();
        for (std::size_t at = 0; at < slotOrder.size(); ++at) {
            const RenderQueue::MeshDraw& draw = figure[slotOrder[at]];
            known.meshes.push_back(draw.mesh);
            const std::vector<GpuCache::PartColors>& colors = cache.ColorsOf(draw.mesh);
            const std::vector<std::optional<Vec3>>& recoloured = RecolouredParts(draw);
            const std::vector<Mesh::Part>& parts = draw.mesh->parts;
            for (std::size_t part = 0; part < parts.size(); ++part)
                block.at(sources[at].firstSlot + part) =
                    LookOf(parts[part].material, colors[part], recoloured, part, draw);
        }
        Fill<FigureBatches::Slot>(GL_UNIFORM_BUFFER, known.buffer, std::span<const FigureBatches::Slot>(block),
                                  GL_STREAM_DRAW);
        std::swap(known.sources, sources);
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, gl::SlotBlock, known.buffer);
}

void Painter::PaintShared(Layer layer) {
    // Alike ones follow each other, and each kind is drawn where its first was met: the keys hold addresses, which
    // may only tell kinds apart, since the order of draws decides which of two surfaces at one depth shows. Each
    // draw's key is worked out once, not for every comparison of the sort.
    std::vector<std::pair<decltype(SharingKey(*shared.front())), std::size_t>> order;
    order.reserve(shared.size());
    for (std::size_t index = 0; index < shared.size(); ++index)
        order.emplace_back(SharingKey(*shared[index]), index);
    std::ranges::sort(order);
    // The first and end of each kind's run in `order`, by where its first was met.
    std::vector<std::pair<std::size_t, std::size_t>> kinds;
    for (std::size_t first = 0, end = 0; first < order.size(); first = end) {
        for (end = first + 1; end < order.size() && order[end].first == order[first].first;)
            ++end;
        kinds.emplace_back(first, end);
    }
    std::ranges::sort(kinds, {}, [&](const auto& kind) { return order[kind.first].second; });
    for (const auto& [first, end] : kinds) {
        const RenderQueue::MeshDraw& draw = *shared[order[first].second];
        if (end - first == 1) {
            PaintMesh(draw, layer);
            continue;
        }
        placements.clear();
        for (std::size_t index = first; index < end; ++index)
            placements.push_back(shared[order[index].second]->world);
        GpuCache::GpuMesh& copy = cache.Get(draw.mesh);
        glBindVertexArray(copy.layout);
        Fill<Mat4>(GL_ARRAY_BUFFER, placementBuffer, placements, GL_STREAM_DRAW);
        if (!std::exchange(copy.readsPlacements, true))
            for (int column = 0; column < 4; ++column)
                SetFloatAttribute(static_cast<GpuCache::Attribute>(GpuCache::Placement + column), 4, sizeof(Mat4),
                                  column * sizeof(Vec4), true);
        PaintMesh(draw, layer, static_cast<int>(placements.size()), true);
    }
}

void Painter::PaintInstanced(const RenderQueue::InstancedDraw& draw, Layer layer, std::size_t place) {
    using Instance = RenderQueue::Instance;
    GpuCache::GpuMesh& copy = cache.Get(draw.mesh);
    glBindVertexArray(copy.layout);
    std::deque<KeptCopies>& kept = keptCopies[layer == Layer::Depth ? 1 : 0];
    while (kept.size() <= place)
        kept.emplace_back();
    KeptCopies& copies = kept[place];
    // Compared as bytes: sent again unless the device already has these very copies.
    const std::span<const Instance> instances = draw.instances;
    if (copies.instances.size() != instances.size() ||
        (!instances.empty() && std::memcmp(copies.instances.data(), instances.data(), instances.size_bytes()) != 0)) {
        copies.instances.assign(instances.begin(), instances.end());
        Fill<Instance>(GL_ARRAY_BUFFER, copies.buffer, instances, GL_STREAM_DRAW);
    }
    if (std::exchange(copy.copiesFrom, copies.buffer) != copies.buffer) {
        glBindBuffer(GL_ARRAY_BUFFER, copies.buffer);
        SetFloatAttribute(GpuCache::InstanceFirst, 4, sizeof(Instance), offsetof(Instance, position), true);
        SetFloatAttribute(GpuCache::InstanceSecond, 3, sizeof(Instance), offsetof(Instance, cosYaw), true);
    }
    PaintMesh({.mesh = draw.mesh}, layer, static_cast<int>(draw.instances.size()));
}

void Painter::PaintGround(const RenderQueue::GroundDraw& draw, Layer layer) {
    const HeightField& field = *draw.field;
    gl::Program& program = Use(shaders::ground, layer == Layer::Depth ? "DEPTH_ONLY" : "");
    program.Set("origin", field.origin);
    program.Set("cell", Vec4(field.cellSize, field.columns - 1, field.rows - 1));
    gl::Bind(gl::HeightsUnit, cache.Get(draw.field).exact);
    if (layer != Layer::Depth)
        cache.Bind(gl::PictureUnit, field.colors);

    // Only slopes turned from the sun cast shadows, so that level ground never shades itself.
    glEnable(GL_CULL_FACE);
    glFrontFace(layer == Layer::Depth ? GL_CCW : GL_CW);
    glBindVertexArray(patchLayout);
    Fill<RenderQueue::Patch>(GL_ARRAY_BUFFER, instanceBuffer, draw.patches, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, patchIndexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(draw.patches.size()));
}

void Painter::BindBones(std::span<const Mat4> bones) {
    if (bones.empty() || std::exchange(boundBones, bones.data()) == bones.data())
        return;
    SentBones& sent = sentBones[bones.data()];
    sent.lastBound = sweeps;
    // The block holds no more than its room; what lies beyond is not sent, so it is not compared either.
    const std::size_t count = std::min<std::size_t>(bones.size(), Skeleton::maxBones);
    if (sent.count != count || std::memcmp(sent.block.data(), bones.data(), count * sizeof(Mat4)) != 0) {
        // The block goes whole the first time, empty past the figure's bones; after that only what it holds or held
        // is sent again, into the room that it has.
        const bool stored = !sent.block.empty();
        const std::size_t changed = std::max(count, sent.count);
        sent.block.resize(Skeleton::maxBones);
        std::copy_n(bones.begin(), count, sent.block.begin());
        std::fill(sent.block.begin() + static_cast<std::ptrdiff_t>(count),
                  sent.block.begin() + static_cast<std::ptrdiff_t>(changed), Mat4{});
        sent.count = count;
        if (!stored) {
            Fill<Mat4>(GL_UNIFORM_BUFFER, sent.buffer, sent.block, GL_STREAM_DRAW);
        } else {
            glBindBuffer(GL_UNIFORM_BUFFER, sent.buffer);
            glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(changed * sizeof(Mat4)), sent.block.data());
        }
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, gl::SkinBlock, sent.buffer);
}

void Painter::BuildPatch() {
    // The outermost ring of vertices repeats the edge, lowered: that is the skirt.
    constexpr int cells = HeightField::patchCells;
    constexpr int side = cells + 3;
    std::vector<Vec3> vertices;
    for (int row = -1; row <= cells + 1; ++row)
        for (int column = -1; column <= cells + 1; ++column) {
            const glm::ivec2 inside = glm::clamp(glm::ivec2(column, row), 0, cells);
            vertices.emplace_back(inside, inside != glm::ivec2(column, row));
        }

    // Cells are split as the collider's are. A triangle's last corner picks its shade.
    std::vector<std::uint16_t> indices;
    for (int row = 0; row + 1 < side; ++row)
        for (int column = 0; column + 1 < side; ++column)
            for (const int offset : {side, 1, 0, side + 1, 1, side})
                indices.push_back(static_cast<std::uint16_t>(row * side + column + offset));
    patchIndexCount = static_cast<int>(indices.size());

    glBindVertexArray(patchLayout);
    Fill<std::uint16_t>(GL_ELEMENT_ARRAY_BUFFER, patchIndices, indices, GL_STATIC_DRAW);
    Fill<Vec3>(GL_ARRAY_BUFFER, patchVertices, vertices, GL_STATIC_DRAW);
    SetFloatAttribute(GpuCache::Position, 3, sizeof(Vec3), 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    SetFloatAttribute(GpuCache::InstanceFirst, 4, sizeof(RenderQueue::Patch), 0, true);
}

}  // namespace engine
