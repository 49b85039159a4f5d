#pragma once

#include <unordered_map>

#include "engine/render/RenderQueue.h"
#include "engine/render/device/Gl.h"

namespace engine {

/// The device's copies of textures, meshes and height fields. Each is made when first drawn and goes with the thing
/// it copies, within the sixteen `Sweep`s after it went.
class GpuCache {
public:
    /// The vertex attributes of the shaders.
    /// A placement takes four, one for each column of its matrix.
    enum Attribute {
        Position,
        Normal,
        VertexColor,
        Uv,
        Bones,
        Weights,
        InstanceFirst,
        InstanceSecond,
        Slot,
        Placement
    };

    /// A part's own colours as the shaders take them, worked out once rather than for every draw.
    struct PartColors {
        Vec3 base{1};
        Vec3 glow{0};
    };

    struct GpuMesh {
        gl::VertexArray layout;
        gl::Buffer vertices;
        gl::Buffer indices;
        /// One for each part; none where the part has no picture.
        std::vector<TexturePtr> pictures;
        /// Whether the layout reads the painter's placements. That buffer is filled anew for each draw but stays the
        /// same buffer, so the layout is told where it is once.
        bool readsPlacements = false;
        /// The buffer of the painter's copies of props that the layout reads, or 0: told again only when it changes.
        unsigned copiesFrom = 0;
    };

    struct GpuField {
        gl::TextureObject exact;
        /// Above the field's origin, in a form that every device can filter.
        gl::TextureObject smooth;
    };

    GpuCache();

    /// Binds it, up to date and premultiplied; white for none.
    void Bind(gl::Unit unit, const TexturePtr& texture);
    gl::Surface& SurfaceOf(const TexturePtr& renderTarget);
    GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    const GpuField& Get(const std::shared_ptr<const HeightField>& field);
    /// One for each part of the mesh. Nothing goes to the device for it, so a mesh that is only drawn joined to
    /// others needs no copy of its own.
    const std::vector<PartColors>& ColorsOf(const std::shared_ptr<const Mesh>& mesh);
    /// The decoded picture of a part; one for all the meshes that share its file's image. None for none.
    TexturePtr PictureOf(const MeshMaterial& material, const std::string& meshName);

    void Sweep();

private:
    struct GpuTexture {
        gl::TextureObject object;
        std::optional<unsigned> revision;
    };

    template <class Copy>
    struct Table {
        struct Entry {
            std::weak_ptr<const void> source;
            Copy copy;
        };

        /// The flag says that the copy is new and still to be filled.
        std::pair<Copy&, bool> Find(const std::shared_ptr<const void>& source);
        void Sweep();

        std::unordered_map<const void*, Entry> entries;
        std::size_t nextSwept = 0;
    };

    Table<GpuTexture> textures;
    Table<gl::Surface> surfaces;
    Table<GpuMesh> meshes;
    Table<std::vector<PartColors>> meshColors;
    Table<GpuField> fields;
    Table<TexturePtr> pictures;
    TexturePtr white;
};

/// From the linear colours of a model's file to those that the shaders work in.
Vec3 ToSrgb(Vec3 linear);

/// Fills the buffers of a mesh's copy and describes its vertices to the copy's layout, which stays bound.
void FillMesh(GpuCache::GpuMesh& copy, std::vector<MeshVertex> vertices, std::span<const std::uint32_t> indices);

/// Describes a run of floats in the bound array buffer to the bound vertex array.
void SetFloatAttribute(GpuCache::Attribute attribute, int floats, std::size_t stride, std::size_t offset,
                       bool perInstance = false);

}  // namespace engine
