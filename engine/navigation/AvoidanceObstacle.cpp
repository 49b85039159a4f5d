/*
 * Turns the moves of an object that something else drives into a smoothed velocity, measured from
 * one Follow to the next, while Navigation's list holds it between enabling and disabling.
 */
#include "engine/navigation/AvoidanceObstacle.h"

#include "engine/content/Registry.h"
#include "engine/navigation/NavAgent.h"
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
    firstOnObject = GetComponent<AvoidanceObstacle>() == Ref(this);
    const Ref<NavAgent> agent = GetComponentInParents<NavAgent>();
    body = agent ? &agent->GetObject() : &GetObject();
    Service<Navigation>().obstacles.emplace_back(this);
}

void AvoidanceObstacle::OnDisable() {
    std::erase(Service<Navigation>().obstacles, Ref(this));
}

Vec3 AvoidanceObstacle::Follow(float delta) {
    const Vec3 position = Position();
    // The exchange happens even when the velocity is left alone below, so a jump is skipped once
    // and not measured again next time.
    const Vec3 moved = Flattened(position - std::exchange(lastPosition, position));
    // At a delta of 0.05 the blend is a quarter: from rest, a move of 0.1 is a speed of 2 and
    // yields 0.5.
    if (delta > 0 && Length(moved) < TeleportDistance)
        velocity = Lerp(velocity, moved / delta, delta / SmoothingTime);
    return position;
}

}  // namespace engine
