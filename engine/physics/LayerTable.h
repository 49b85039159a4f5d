#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/base/Fields.h"
#include "engine/content/Asset.h"
#include "engine/scene/LayerMask.h"

namespace engine {

/// "Project/Layers": the layers' names, and which layers block or trigger each other.
struct LayerTable : Asset {
    std::map<std::string, int> layers;
    std::map<std::string, LayerMask> touches;

    FIELDS(layers, touches)
    void Validate() const { Matrix(); }

    /// For each layer, those that it touches.
    std::array<LayerMask, 32> Matrix() const;
};

}  // namespace engine
