/*
 * Shows the first level, from the finest on, whose screen share the object still fills, and
 * without a main camera leaves every renderer as it was.
 */
#include "engine/render/LodGroup.h"

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"

namespace engine {

REGISTER_COMPONENT(LodGroup);

void LodGroup::LateUpdate() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera)
        return;
    // Metres that the picture's height spans at this distance: at 10 m and 60 degrees about 11.5.
    const float seen =
        2 * Distance(camera->Position(), Position()) * std::tan(camera->fieldOfView / 2 * DegreesToRadians);
    const float extent = size * GetObject().WorldScale().y;
    const auto used =
        std::ranges::find_if(levels, [&](const Level& level) { return extent >= level.screenHeight * seen; });
    for (auto level = levels.begin(); level != levels.end(); ++level)
        for (const Ref<Renderer>& renderer : level->renderers)
            if (renderer)
                renderer->SetEnabled(level == used);
}

}  // namespace engine
