/*
 * Makes textures from image files, from documents that describe a render target, or blank, and
 * reads and writes single pixels. Pixels are changed through `Edit`, which raises the revision
 * along with handing out the picture.
 */
#include "engine/render/Texture.h"

#include "engine/content/Registry.h"

namespace engine {

namespace {

/// The document that describes a texture for a camera to paint.
struct RenderTexture : Asset {
    int width = 256;
    int height = 256;
    FIELDS(width, height)

    void Validate() const {
        if (std::min(width, height) < 1 || std::max(width, height) > 4096)
            throw std::invalid_argument("each side must be from 1 to 4096");
    }
};

REGISTER_ASSET(RenderTexture);

bool Covers(const Picture& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height();
}

// Four bytes a pixel, row by row: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 = 92.
// The position must be inside the picture, as a negative one would wrap.
std::size_t OffsetOf(const Picture& picture, int x, int y) {
    return (static_cast<std::size_t>(y) * picture.Width() + x) * 4;
}

}  // namespace

TexturePtr Texture::LoadResource(Resources& resources, const std::string& path) {
    TexturePtr texture;
    // An image file wins over a document at the same path; with neither, the result is null.
    if (const auto file = resources.Locate(path, {".png", ".jpg"}))
        texture = std::make_shared<Texture>(Picture(*file));
    else if (const auto target = resources.Find<RenderTexture>(path))
        texture = CreateRenderTarget(target->width, target->height);
    if (texture)
        texture->name = path.substr(path.rfind('/') + 1);
    return texture;
}

TexturePtr Texture::Create(int width, int height) {
    auto texture = std::make_shared<Texture>(Picture(width, height));
    texture->mipmaps = false;
    return texture;
}

TexturePtr Texture::CreateRenderTarget(int width, int height) {
    TexturePtr texture = Create(width, height);
    texture->renderTarget = true;
    return texture;
}

Color Texture::GetPixel(int x, int y) const {
    const auto pixels = picture.Pixels();
    if (!Covers(picture, x, y))
        return Color::Clear;
    const auto pixel = pixels.subspan(OffsetOf(picture, x, y));
    return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

void Texture::SetPixel(int x, int y, Color color) {
    const auto pixels = Edit().Pixels();
    if (!Covers(picture, x, y))
        return;
    std::size_t at = OffsetOf(picture, x, y);
    // Clamping first keeps the byte from wrapping: 1.4 is stored as 255, and 0.2 as 51.
    for (const float channel : {color.r, color.g, color.b, color.a})
        pixels[at++] = static_cast<std::uint8_t>(RoundToInt(Clamp01(channel) * 255));
}

Picture& Texture::Edit() {
    ++revision;
    return picture;
}

}  // namespace engine
