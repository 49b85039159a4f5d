#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/content/Picture.h"

namespace engine {

class Resources;

/// A picture that can be drawn: loaded from a file (`Resources::Load<Texture>(path)`), written by
/// code, or painted by a camera. It reaches the device only when something draws it.
/// Texture coordinates run from (0, 0) at the top left to (1, 1) at the bottom right.
class Texture {
public:
    explicit Texture(Picture contents) : picture(std::move(contents)) {}

    /// A PNG or JPEG file, or a document `{type: RenderTexture, width: W, height: H}`.
    static std::shared_ptr<Texture> LoadResource(Resources& resources, const std::string& path);
    /// Clear pixels, to be written by code.
    static std::shared_ptr<Texture> Create(int width, int height);
    /// For a camera to paint (`Camera::targetTexture`); `Graphics::ReadBack` copies it.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);

    int Width() const { return picture.Width(); }
    int Height() const { return picture.Height(); }
    bool IsRenderTarget() const { return renderTarget; }

    /// Row 0 is the top. Positions outside the picture read as clear and are not written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    const Picture& Contents() const { return picture; }
    /// For writing many pixels, or assigning a picture of another size. Call it anew for each change.
    Picture& Edit();
    /// Counts the changes, so that the device knows when its copy is stale.
    unsigned Revision() const { return revision; }

    /// For one from a file, the last part of its resource path.
    std::string name;
    /// Tiles outside 0..1 instead of repeating the edge pixels.
    bool repeat = false;
    /// Stays smooth when drawn much smaller than it is. Off for textures made by `Create`.
    bool mipmaps = true;

private:
    Picture picture;
    unsigned revision = 0;
    bool renderTarget = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
