#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/content/Picture.h"

/// Thin owners of OpenGL ES objects. They are made, used and dropped while the device's context is current.
namespace engine::gl {

enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

unsigned Generate(Kind kind);
void Delete(Kind kind, unsigned name);

/// One object, made with its owner and deleted with it.
template <Kind kind>
class Handle {
public:
    Handle() : name(Generate(kind)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Delete(kind, name); }

    operator unsigned() const { return name; }

private:
    unsigned name;
};

using Buffer = Handle<Kind::Buffer>;
using VertexArray = Handle<Kind::VertexArray>;
using TextureObject = Handle<Kind::Texture>;
using Framebuffer = Handle<Kind::Framebuffer>;
using Renderbuffer = Handle<Kind::Renderbuffer>;

/// Where each sampler and uniform block of the shaders is bound.
enum Unit { PictureUnit, ShadowUnit, NoiseUnit, HeightsUnit };
enum Block { FrameBlock, SkinBlock, SlotBlock };

void Bind(Unit unit, unsigned texture);

/// A byte offset into the bound buffer, in the form that GL takes it.
inline const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL takes offsets as pointers
}

/// A linked pair of shaders. Throws when the driver refuses them.
class Program {
public:
    /// `defines` is a list of macro names, separated by spaces.
    explicit Program(std::string_view source, std::string_view defines = {});

    void Use() const;

    /// These act on the program in use. A uniform that this variant lacks is skipped.
    /// The name must be a literal: locations are remembered by its address.
    void Set(const char* uniform, float value);
    void Set(const char* uniform, Vec2 value);
    void Set(const char* uniform, Vec3 value);
    void Set(const char* uniform, Vec4 value);
    void Set(const char* uniform, const Mat4& value);

private:
    int Locate(const char* uniform);

    Handle<Kind::Program> program;
    std::vector<std::pair<const char*, int>> locations;
};

/// Something to draw on, with depth, whose picture ends up in a texture (bottom row first).
class Surface {
public:
    /// Keeps the picture when nothing changes. `samples` is clamped to what the device has.
    void Resize(int newWidth, int newHeight, int newSamples);

    /// Directs drawing here.
    void Begin() const;
    /// Brings what was drawn into the texture.
    void Resolve() const;
    /// Copies the resolved picture over the whole of the surface in use, which has the given size.
    void StretchOver(int targetWidth, int targetHeight) const;
    /// Blurs the resolved picture by shrinking it through `steps` and growing it back.
    void Blur(std::span<Surface> steps) const;
    /// The resolved picture, top row first, with straight alpha.
    Picture Read() const;

    unsigned Texture() const { return texture; }

private:
    void CopyTo(const Surface& target) const;

    int width = 0;
    int height = 0;
    int samples = 0;
    TextureObject texture;
    Renderbuffer depth;
    Renderbuffer sampledColor;
    Framebuffer resolved;
    Framebuffer sampled;
};

/// Directs drawing to the window.
void BeginWindow(int width, int height);

/// These clear the surface in use.
void ClearColor(Color color);
void ClearDepth();

/// Sets the filters and wrapping of the texture bound to `target`.
void SetSampling(unsigned target, unsigned minify, unsigned magnify, unsigned wrap);

}  // namespace engine::gl
