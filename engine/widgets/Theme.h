#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/content/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

/// A named look for text.
struct TextStyle {
    /// A family with an optional weight, such as "Noto Sans Bold".
    std::string font = "sans";
    float size = 30;
    Color color;
    float outline = 0;

    FIELDS(font, size, color, outline)
};

/// What all widgets share, read from `UI/Theme`.
struct Theme : Asset {
    /// Resource paths of font files.
    std::vector<std::string> fonts;
    std::map<std::string, TextStyle> styles;
    /// The pictures that stretch by nine slices, with the width of their border.
    std::map<TexturePtr, float> slices;
    /// Where `<sprite name="x">` finds its picture.
    std::string inlinePictures;
    /// Carets, selections and scroll bars.
    Color accent;

    FIELDS(fonts, styles, slices, inlinePictures, accent)

    static const Theme& Current();

    /// An unknown name is logged and gives a plain style.
    const TextStyle& Style(const std::string& name) const;
    float SliceOf(const TexturePtr& picture) const;
    /// Null, silently, when there is none.
    TexturePtr InlinePicture(const std::string& name) const;
};

}  // namespace engine
