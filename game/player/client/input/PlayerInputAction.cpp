/*
 * Loads the asset's text to build a private copy of it, and finds control schemes by name.
 */
#include "game/player/client/input/PlayerInputAction.h"

#include <algorithm>

#include "engine/base/Files.h"
#include "engine/content/Resources.h"

namespace {

std::string AssetText() {
    const auto file = Service<Resources>().Locate(PlayerInputAction::AssetPath, {".json"});
    return file ? ReadFile(*file).value_or("") : "";
}

}  // namespace

PlayerInputAction::PlayerInputAction() : asset(AssetText()) {}

const InputControlScheme& PlayerInputAction::Scheme(std::string_view name) const {
    const auto found = std::ranges::find(asset.controlSchemes, name, &InputControlScheme::name);
    // An unknown name gives an index equal to the size, for which at throws instead of returning a
    // wrong scheme.
    return asset.controlSchemes.at(found - asset.controlSchemes.begin());
}
