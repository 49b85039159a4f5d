#include "engine/render/device/Painter.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/content/Skeleton.h"
#include "engine/render/Material.h"
#include "engine/render/device/Shaders.h"

namespace engine {

namespace {

/// Light that only adds turns white on sunlit ground. Hiding some of the ground keeps its hue.
constexpr float additiveCover = 0.65f;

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

/// The colour of a part under an instance's material.
Vec4 ColorOf(const MeshMaterial& part, const Material& material) {
    Vec4 color(ToSrgb(part.baseColor), part.transparent ? part.baseColor.a : 1);
    if (const auto slot = material.colors.find(part.name); slot != material.colors.end())
        color = {Rgb(slot->second), color.a};
    return color * Rgba(material.tint);
}

std::string_view MeshVariant(bool depthOnly, bool textured, bool skinned, bool instanced) {
    static constexpr std::string_view variants[3][3] = {{"", "SKINNED", "INSTANCED"},
                                                        {"TEXTURED", "TEXTURED SKINNED", "TEXTURED INSTANCED"},
                                                        {"DEPTH_ONLY", "DEPTH_ONLY SKINNED", "DEPTH_ONLY INSTANCED"}};
    return variants[depthOnly ? 2 : textured ? 1 : 0][instanced ? 2 : skinned ? 1 : 0];
}

}  // namespace

Painter::Painter(GpuCache& cache) : cache(cache) {
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindVertexArray(listLayout);
    glBindBuffer(GL_ARRAY_BUFFER, listVertices);
    SetFloatAttribute(GpuCache::Position, 3, sizeof(DrawVertex), offsetof(DrawVertex, position));
    SetFloatAttribute(GpuCache::Uv, 2, sizeof(DrawVertex), offsetof(DrawVertex, uv));
    SetFloatAttribute(GpuCache::VertexColor, 4, sizeof(DrawVertex), offsetof(DrawVertex, color));
    BuildPatch();
}

void Painter::PaintSolids(const RenderQueue& queue) {
    const Layer layer = queue.pass == RenderQueue::Pass::Color ? Layer::Solid : Layer::Depth;
    SetState(false, true);
    boundBones = nullptr;
    // The ground goes last: whatever stands on it has then saved shading it.
    for (const RenderQueue::MeshDraw& draw : queue.meshes)
        PaintMesh(draw, layer);
    for (const RenderQueue::InstancedDraw& draw : queue.instanced)
        PaintInstanced(draw, layer);
    for (const RenderQueue::GroundDraw& draw : queue.grounds)
        PaintGround(draw, layer);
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
    for (auto draw = queue.meshes.rbegin(); draw != queue.meshes.rend(); ++draw)
        PaintMesh(*draw, Layer::Translucent);
    for (const RenderQueue::InstancedDraw& draw : queue.instanced)
        if (std::ranges::any_of(draw.mesh->parts, [](const Mesh::Part& part) { return part.material.transparent; }))
            PaintInstanced(draw, Layer::Translucent);
}

void Painter::PaintList(const DrawList& list, const Mat4& toClip, bool testDepth) {
    if (list.Batches().empty())
        return;

    SetState(true, testDepth);
    gl::Program& program = Use(shaders::unlit);
    program.Set("model", toClip);
    glBindVertexArray(listLayout);
    Fill(GL_ARRAY_BUFFER, listVertices, list.Vertices(), GL_STREAM_DRAW);

    for (const DrawList::Batch& batch : list.Batches()) {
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
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glDisable(GL_SCISSOR_TEST);
}

gl::Program& Painter::Use(std::string_view source, std::string_view defines) {
    gl::Program& program = programs.try_emplace({source.data(), defines}, source, defines).first->second;
    if (std::exchange(current, &program) != &program)
        program.Use();
    return program;
}

void Painter::PaintMesh(const RenderQueue::MeshDraw& draw, Layer layer, int instances) {
    static const Material plain;
    const Material& material = draw.material ? *draw.material : plain;
    const GpuCache::GpuMesh& copy = cache.Get(draw.mesh);

    for (std::size_t index = 0; index < draw.mesh->parts.size(); ++index) {
        const Mesh::Part& part = draw.mesh->parts[index];
        const bool translucent = part.material.transparent || material.tint.a * draw.tint.a < 1;
        if (translucent != (layer == Layer::Translucent))
            continue;

        const TexturePtr& picture = copy.pictures[index];
        gl::Program& program = Use(
            shaders::mesh, MeshVariant(layer == Layer::Depth, picture != nullptr, !draw.bones.empty(), instances > 0));
        program.Set("model", draw.world);
        if (layer != Layer::Depth) {
            program.Set("tint", ColorOf(part.material, material) * Rgba(draw.tint));
            const Vec3 own = ToSrgb(part.material.emissive);
            program.Set("glow", Vec4(own + Rgb(material.glow), std::max({own.r, own.g, own.b})));
            program.Set("unlit", material.unlit ? 1.0f : 0.0f);
            program.Set("rim", std::max(material.rim, draw.bones.empty() ? 0.0f : 0.14f));
            if (picture) {
                cache.Bind(gl::PictureUnit, picture);
                program.Set("cutoff", part.material.alphaCutoff);
            }
        }
        BindBones(draw.bones);
        Switch(GL_CULL_FACE, !part.material.doubleSided && layer != Layer::Depth);
        glFrontFace(glm::determinant(glm::mat3(draw.world)) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(copy.layout);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                                // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes offsets as pointers
                                reinterpret_cast<void*>(part.firstIndex * sizeof(std::uint32_t)),
                                std::max(instances, 1));
    }
}

void Painter::PaintInstanced(const RenderQueue::InstancedDraw& draw, Layer layer) {
    using Instance = RenderQueue::Instance;
    glBindVertexArray(cache.Get(draw.mesh).layout);
    Fill<Instance>(GL_ARRAY_BUFFER, instanceBuffer, draw.instances, GL_STREAM_DRAW);
    SetFloatAttribute(GpuCache::InstanceFirst, 4, sizeof(Instance), offsetof(Instance, position), true);
    SetFloatAttribute(GpuCache::InstanceSecond, 3, sizeof(Instance), offsetof(Instance, cosYaw), true);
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
    std::array<Mat4, Skeleton::maxBones> block{};
    std::ranges::copy(bones, block.begin());
    Fill<Mat4>(GL_UNIFORM_BUFFER, boneBuffer, block, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, gl::SkinBlock, boneBuffer);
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
