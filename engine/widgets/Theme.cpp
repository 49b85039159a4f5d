#include "engine/widgets/Theme.h"

#include "engine/content/Registry.h"
#include "engine/widgets/text/TextBlock.h"

namespace engine {

REGISTER_ASSET(Theme);

namespace {

struct LoadedTheme {
    LoadedTheme() {
        if (!theme)
            theme = std::make_shared<Theme>();
        for (const std::string& font : theme->fonts) {
            if (const auto file = Service<Resources>().Locate(font, {".ttf", ".otf"}))
                TextBlock::AddFont(*file);
            else
                Service<Resources>().Report(fmt::format("there is no font at \"{}\"", font));
        }
        // A sliced picture is drawn near its own size at the corners, but its middle rows or columns may be squeezed
        // into a few pixels of a low button; a smaller copy of the whole picture, picked for those, would blur its rim
        // away there and show a pale seam across the border.
        for (const auto& [picture, border] : theme->slices)
            if (picture)
                picture->mipmaps = false;
    }

    std::shared_ptr<Theme> theme = Service<Resources>().Load<Theme>("UI/Theme");
};

}  // namespace

const Theme& Theme::Current() {
    return *Service<LoadedTheme>().theme;
}

const TextStyle& Theme::Style(const std::string& name) const {
    if (const auto found = styles.find(name); found != styles.end())
        return found->second;

    Service<Resources>().Report(fmt::format("the theme has no text style \"{}\"", name));
    static const TextStyle plain;
    return plain;
}

float Theme::SliceOf(const TexturePtr& picture) const {
    const auto found = slices.find(picture);
    return found == slices.end() ? 0 : found->second;
}

TexturePtr Theme::InlinePicture(const std::string& name) const {
    // Looked for before it is loaded: the names come from other players, and a miss would be cached and logged.
    const std::string path = inlinePictures + "/" + name;
    return Service<Resources>().Locate(path, {".png"}) ? Service<Resources>().Load<Texture>(path) : nullptr;
}

}  // namespace engine
