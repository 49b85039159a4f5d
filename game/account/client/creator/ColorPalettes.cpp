/*
 * Finds the palette for a colour slot in one asset.
 */
#include "game/account/client/creator/ColorPalettes.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(ColorPalettes);

const std::vector<Color>& ColorPalettes::For(std::string_view slot) {
    const ColorPalettes& palettes = *Service<Resources>().Require<ColorPalettes>("Appearance/Palettes");
    if (slot == "_Color_Skin_1")
        return palettes.skinColor;
    if (slot == "_Color_Tattoo")
        return palettes.tattooColor;
    // The hair palette is also the fallback, so "_Color_Eye" and "_Color_Eyebrow" get it too.
    return slot == "_Color_Primary" || slot == "_Color_Secondary" ? palettes.shirtColor : palettes.hairColor;
}
