#pragma once

#include "engine/scene/Component.h"

namespace engine {

class NavAgent;

/// Keeps the destination of its object's `NavAgent` on a moving target. With no target, or a destroyed one,
/// it leaves the agent alone.
class DestinationFollower : public Component {
public:
    Ref<Object> Target() const { return target; }
    /// The agent has its new destination when this returns.
    void SetTarget(Ref<Object> value);

private:
    void Update() override;
    void OnDisable() override;
    void Follow();

    Ref<Object> target;
    Ref<NavAgent> agent;
};

}  // namespace engine
