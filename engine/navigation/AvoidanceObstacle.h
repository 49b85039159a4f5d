#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Makes agents steer round an object that is moved by other means, such as a player. Navigation follows it once
/// a frame, where it gathers the crowd, so that an obstacle costs no frame call of its own; on the engine's threads
/// where nothing but the obstacle reads or writes what that touches.
class AvoidanceObstacle : public Component {
public:
    FIELDS(radius, heedless)

    float radius = 0.4f;
    /// Whether it goes its way whatever stands there, as one that another machine walks does. Agents then step out
    /// of its way even while they stand, and never let it into their bodies; otherwise a standing agent waits for
    /// it to go round.
    bool heedless = false;

private:
    friend class Navigation;

    void OnEnable() override;
    void OnDisable() override;
    /// Where it stands now, with its velocity brought up to date by the frame's move.
    Vec3 Follow(float delta);
    /// Whether it may be followed on any thread: its object has no parent, so that reading its pose reads and
    /// writes that object alone, and no other obstacle follows the object.
    bool FollowsAlone() const { return firstOnObject && !GetObject().Parent(); }

    Vec3 lastPosition;
    Vec3 velocity;
    /// The object of the agent that it is a part of, such as the head of an animal that walks, or else its own.
    const Object* body = nullptr;
    /// The first obstacle among the object's components when it was enabled; those after it keep to the main thread.
    bool firstOnObject = false;
};

}  // namespace engine
