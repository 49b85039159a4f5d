#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Keeps the world canvas on its object from covering others that carry one. Once a frame, after the camera has
/// moved, each such canvas in view rises above the nearer ones that it would cover on the screen, and settles back
/// where it rests when they part. Disabled, it leaves its object where it rests. On a server it does nothing.
class CanvasSpacing : public Component {
private:
    struct Rule;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Where the canvas stands when nothing is in its way.
    Vec3 restingPosition{0};
    bool started = false;
};

}  // namespace engine
