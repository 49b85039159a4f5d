/*
 * Makes the device's copies of textures, meshes and height fields when they are first asked for,
 * and keeps them in tables keyed by the address of what they copy. `Table::Find` hands back a copy
 * and whether it is new; what is made from a mesh, a height field or an encoded image is filled
 * only then, so later changes to the source go unseen. Textures are compared by revision instead
 * and uploaded again when it changes. The tables hold their sources weakly, so a copy keeps no
 * source alive, and `Sweep` lets go of those whose source has gone.
 */
#include "engine/render/device/GpuCache.h"

#include <GLES3/gl3.h>

#include <glm/gtc/color_space.hpp>

#include "engine/render/device/SweepShare.h"

namespace engine {

namespace {

/// A sweep looks at one of these shares of each table: walked whole in every frame, each entry read a miss, and a
/// copy let go of a quarter of a second late costs nothing.
constexpr std::size_t sweptShares = 16;

/// Filtering premultiplied pixels leaves no dark fringe around what is cut out. Empty when they are opaque,
/// as most are, so that a large picture is not copied for nothing.
std::vector<std::uint8_t> Premultiplied(std::span<const std::uint8_t> pixels) {
    std::vector<std::uint8_t> result;
    for (std::size_t at = 3; at < pixels.size(); at += 4)
        if (pixels[at] != 255) {
            result.assign(pixels.begin(), pixels.end());
            break;
        }
    // Adding 127 rounds to the nearest: a channel of 201 under alpha 128 gives (25728 + 127) / 255
    // = 101, where plain division would give 100. An empty result skips the loop.
    for (std::uint8_t *pixel = result.data(), *end = pixel + result.size(); pixel != end; pixel += 4)
        if (pixel[3] != 255)
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
    return result;
}

// Writes to whatever texture is bound, so the caller binds the copy first. Mipmaps are made from
// the premultiplied pixels.
void UploadBound(const Texture& texture) {
    const std::span<const std::uint8_t> pixels = texture.Contents().Pixels();
    const std::vector<std::uint8_t> premultiplied = Premultiplied(pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.empty() ? pixels.data() : premultiplied.data());
    if (texture.mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    gl::SetSampling(GL_TEXTURE_2D, texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR,
                    texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // The device has its copy now.
    texture.Contents().Forget();
}

// Leaves `smooth` bound to the heights unit, so a caller binds the texture it wants after `Get`,
// not before.
void Upload(const HeightField& field, GpuCache::GpuField& copy) {
    gl::Bind(gl::HeightsUnit, copy.exact);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, field.columns, field.rows, 0, GL_RED, GL_FLOAT, field.heights.data());
    gl::SetSampling(GL_TEXTURE_2D, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);

    // Half floats grow coarse with size: near 1000 they step by 0.5, near 3 by about 0.002.
    // Heights taken from the origin stay small and keep their detail.
    std::vector<float> relative = field.heights;
    for (float& height : relative)
        height -= field.origin.y;
    gl::Bind(gl::HeightsUnit, copy.smooth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, field.columns, field.rows, 0, GL_RED, GL_FLOAT, relative.data());
    gl::SetSampling(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
}

}  // namespace

void FillMesh(GpuCache::GpuMesh& copy, std::vector<MeshVertex> vertices, std::span<const std::uint32_t> indices) {
    for (MeshVertex& vertex : vertices)
        vertex.color = {ToSrgb(vertex.color), vertex.color.a};

    // The layout records the index buffer bound while it is itself bound, so it must come first;
    // otherwise another mesh's layout would take these indices.
    glBindVertexArray(copy.layout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(std::as_bytes(indices)), indices.data(), GL_STATIC_DRAW);
    // Each attribute remembers the array buffer bound when it is described, so this one must be
    // bound before the calls below.
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertices);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(std::as_bytes(std::span(vertices))), vertices.data(), GL_STATIC_DRAW);

    constexpr std::size_t stride = sizeof(MeshVertex);
    SetFloatAttribute(GpuCache::Position, 3, stride, offsetof(MeshVertex, position));
    SetFloatAttribute(GpuCache::Normal, 3, stride, offsetof(MeshVertex, normal));
    SetFloatAttribute(GpuCache::VertexColor, 4, stride, offsetof(MeshVertex, color));
    SetFloatAttribute(GpuCache::Uv, 2, stride, offsetof(MeshVertex, uv));
    SetFloatAttribute(GpuCache::Weights, 4, stride, offsetof(MeshVertex, weights));
    glEnableVertexAttribArray(GpuCache::Bones);
    glVertexAttribIPointer(GpuCache::Bones, 4, GL_UNSIGNED_BYTE, stride, gl::Offset(offsetof(MeshVertex, bones)));
}

// Clamps to 0 to 1 before applying the curve: 0.5 becomes about 0.735, and a glow of 3 becomes 1.
Vec3 ToSrgb(Vec3 linear) {
    return glm::convertLinearToSRGB(linear);
}

void SetFloatAttribute(GpuCache::Attribute attribute, int floats, std::size_t stride, std::size_t offset,
                       bool perInstance) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), gl::Offset(offset));
    glVertexAttribDivisor(attribute, perInstance ? 1 : 0);
}

// The reference stays good while other entries come and go, as the map does not move its entries,
// but not once its own entry is erased.
template <class Copy>
std::pair<Copy&, bool> GpuCache::Table<Copy>::Find(const std::shared_ptr<const void>& source) {
    // A new source may have the address of one that went since the last sweep.
    if (const auto found = entries.find(source.get()); found != entries.end() && found->second.source.expired())
        entries.erase(found);
    const auto [entry, isNew] = entries.try_emplace(source.get());
    if (isNew)
        entry->second.source = source;
    return {entry->second.copy, isNew};
}

template <class Copy>
void GpuCache::Table<Copy>::Sweep() {
    SweepShare(entries, nextSwept, sweptShares, [](const auto& entry) { return entry.second.source.expired(); });
}

// The cache holds `white` itself, so its entry in `textures` never expires while the cache lives.
GpuCache::GpuCache() : white(Texture::Create(1, 1)) {
    white->SetPixel(0, 0, {1, 1, 1, 1});
}

void GpuCache::Bind(gl::Unit unit, const TexturePtr& texture) {
    if (!texture)
        return Bind(unit, white);
    if (texture->IsRenderTarget()) {
        const auto [surface, isNew] = surfaces.Find(texture);
        if (isNew) {
            // Nothing has painted it yet. Making its surface must not disturb the one being drawn on.
            GLint current = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &current);
            surface.Resize(1, 1, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, current);
        }
        return gl::Bind(unit, surface.Texture());
    }

    GpuTexture& copy = textures.Find(texture).first;
    gl::Bind(unit, copy.object);
    // An empty revision equals no number, so a new copy is filled whatever the texture's revision
    // is.
    if (std::exchange(copy.revision, texture->Revision()) != texture->Revision())
        UploadBound(*texture);
}

// The new flag is dropped here, so a later `Bind` takes the surface as it stands and does not give
// it the 1 by 1 size.
gl::Surface& GpuCache::SurfaceOf(const TexturePtr& renderTarget) {
    return surfaces.Find(renderTarget).first;
}

GpuCache::GpuMesh& GpuCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    const auto [copy, isNew] = meshes.Find(mesh);
    if (isNew) {
        // Leaves the copy's layout bound. The pictures follow in the order of the parts, with a
        // null for a part without one, so that a part's index finds its own.
        FillMesh(copy, mesh->vertices, mesh->indices);
        for (const Mesh::Part& part : mesh->parts)
            copy.pictures.push_back(PictureOf(part.material, mesh->name));
    }
    return copy;
}

const std::vector<GpuCache::PartColors>& GpuCache::ColorsOf(const std::shared_ptr<const Mesh>& mesh) {
    const auto [colors, isNew] = meshColors.Find(mesh);
    if (isNew)
        for (const Mesh::Part& part : mesh->parts)
            colors.push_back({ToSrgb(part.material.baseColor), ToSrgb(part.material.emissive)});
    return colors;
}

const GpuCache::GpuField& GpuCache::Get(const std::shared_ptr<const HeightField>& field) {
    const auto [copy, isNew] = fields.Find(field);
    if (isNew)
        Upload(*field, copy);
    return copy;
}

TexturePtr GpuCache::PictureOf(const MeshMaterial& material, const std::string& meshName) {
    if (!material.picture)
        return nullptr;
    // Keyed by the encoded image, so meshes that share it decode it once, under the name of the
    // first to ask.
    const auto [picture, isNew] = pictures.Find(material.picture);
    if (isNew) {
        picture = std::make_shared<Texture>(Picture::FromEncoded(*material.picture, meshName));
        // Set before the first `Bind`, since wrapping is only told to the device with an upload.
        picture->repeat = true;
    }
    return picture;
}

// A picture's device copy may outlast its mesh by some sweeps: the mesh's copy and the entry in
// `pictures` both hold the texture, and its entry in `textures` expires only after both have gone.
void GpuCache::Sweep() {
    meshes.Sweep();
    meshColors.Sweep();
    fields.Sweep();
    textures.Sweep();
    surfaces.Sweep();
    pictures.Sweep();
}

}  // namespace engine
