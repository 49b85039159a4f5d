#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// Shows one of several versions of an object, by how large it appears to the main camera.
class LodGroup : public Component {
public:
    struct Level {
        /// The level is used down to this share of the screen's height.
        float screenHeight = 0;
        std::vector<Ref<Renderer>> renderers;
        FIELDS(screenHeight, renderers)
    };

    /// The finest first. Below the last one's height nothing is shown.
    std::vector<Level> levels;
    /// The object's extent in metres, before its scale.
    float size = 1;
    FIELDS(levels, size)

private:
    void LateUpdate() override;
};

}  // namespace engine
