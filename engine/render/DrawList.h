#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct DrawVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

/// Flat, unlit, blended triangles, drawn in the order they were added. It is how anything outside the
/// renderer (widgets, text) gets on the screen or into the world; see `Graphics::drawScreen`.
///
/// On the screen, positions are pixels from the bottom left, Y up. In the world they are metres.
/// Triangles show from both sides. Colours are sRGB with straight alpha and multiply the texture.
class DrawList {
public:
    enum class Blend { Alpha, Additive };

    /// A rectangle of the screen, in pixels.
    struct Clip {
        Vec2 min, max;
        bool operator==(const Clip&) const = default;
    };

    /// A run of vertices that one draw call covers.
    struct Batch {
        TexturePtr texture;
        Blend blend = Blend::Alpha;
        bool onTop = false;
        std::optional<Clip> clip;
        int first = 0;
        int count = 0;
    };

    /// The next four apply to whatever is added after they are set.
    Mat4 transform{1.0f};
    Blend blend = Blend::Alpha;
    /// In the world: not hidden by what stands in front.
    bool onTop = false;
    /// On the screen: nothing is drawn outside it. Not moved by `transform`.
    std::optional<Clip> clip;

    /// Three vertices a triangle. No texture is plain white.
    void AddTriangles(const TexturePtr& texture, std::span<const DrawVertex> triangles);
    /// A rectangle in the XY plane; the default coordinates show the whole texture upright.
    void AddQuad(const TexturePtr& texture, Vec2 min, Vec2 max, Color color, Vec2 uvTopLeft = {0, 0},
                 Vec2 uvBottomRight = {1, 1});

    /// Adds what `other` holds, as it was added there: its vertices stand where they were put then.
    void Append(const DrawList& other);

    /// Puts `transform`, `blend`, `onTop` and `clip` back as they start.
    void ResetState();
    void Clear();
    std::span<const DrawVertex> Vertices() const { return vertices; }
    std::span<const Batch> Batches() const { return batches; }

private:
    std::vector<DrawVertex> vertices;
    std::vector<Batch> batches;
};

}  // namespace engine
