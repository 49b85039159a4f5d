#include "engine/navigation/AvoidanceObstacle.h"

#include "engine/content/Registry.h"
#include "engine/navigation/Navigation.h"

namespace engine {
namespace {

/// Positions may arrive in jumps, from the network; the velocity is averaged over about this long.
constexpr float SmoothingTime = 0.2f;
constexpr float TeleportDistance = 5;

}  // namespace

REGISTER_COMPONENT(AvoidanceObstacle);

void AvoidanceObstacle::OnEnable() {
    lastPosition = Position();
    velocity = Vec3(0);
    Service<Navigation>().obstacles.emplace_back(this);
}

void AvoidanceObstacle::OnDisable() {
    std::erase(Service<Navigation>().obstacles, Ref(this));
}

void AvoidanceObstacle::Update() {
    const Vec3 moved = Flattened(Position() - std::exchange(lastPosition, Position()));
    if (Time().delta > 0 && Length(moved) < TeleportDistance)
        velocity = Lerp(velocity, moved / Time().delta, Time().delta / SmoothingTime);
}

}  // namespace engine
