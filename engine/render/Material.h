#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/content/Asset.h"

namespace engine {

/// How a renderer changes the look that its mesh was modelled with. Renderers may share one.
struct Material : Asset {
    /// Replaces the base colour of every part whose modelled material has that name. Changed through `SetColor`, so
    /// that what is worked out from them is kept until they change.
    std::map<std::string, Color> colors;
    /// Multiplies everything. An alpha below 1 makes it translucent.
    Color tint;
    /// Added after lighting.
    Color glow = Color::Black;
    /// How strongly the outline catches the sky: ice, ghosts.
    float rim = 0;
    bool unlit = false;
    FIELDS(colors, tint, glow, rim, unlit)

    void SetColor(const std::string& slot, Color color) {
        colors[slot] = color;
        colorsRevision = NewColorsRevision();
    }
    /// White for a slot that was never set.
    Color GetColor(const std::string& slot) const;
    /// Tells apart the states of materials' colours: a copy has its original's, while a change, or a new material,
    /// has one that no material had before.
    std::uint64_t ColorsRevision() const { return colorsRevision; }

private:
    static std::uint64_t NewColorsRevision();

    std::uint64_t colorsRevision = NewColorsRevision();
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
