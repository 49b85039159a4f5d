#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Makes agents steer round an object that is moved by other means, such as a player.
class AvoidanceObstacle : public Component {
public:
    FIELDS(radius)

    float radius = 0.4f;

private:
    friend class Navigation;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Vec3 lastPosition;
    Vec3 velocity;
};

}  // namespace engine
