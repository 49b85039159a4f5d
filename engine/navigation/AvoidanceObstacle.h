#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Makes agents steer round an object that is moved by other means, such as a player. Navigation follows it once
/// a frame, where it gathers the crowd, so that an obstacle costs no frame call of its own.
class AvoidanceObstacle : public Component {
public:
    FIELDS(radius)

    float radius = 0.4f;

private:
    friend class Navigation;

    void OnEnable() override;
    void OnDisable() override;
    /// Where it stands now, with its velocity brought up to date by the frame's move.
    Vec3 Follow(float delta);

    Vec3 lastPosition;
    Vec3 velocity;
};

}  // namespace engine
