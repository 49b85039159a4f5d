#pragma once

#include "engine/behaviour/BehaviourTree.h"
#include "engine/navigation/AvoidanceObstacle.h"
#include "engine/navigation/NavAgent.h"
#include "game/core/Engine.h"

/// On a client: switches off what would think or walk for a character that the server moves. The client's own
/// walkers steer round it instead, since its agent no longer stands among theirs; and as the server walks it with
/// no knowledge of them, they step out of its way even where they stand.
inline void LeaveToServer(Object& character) {
    if (const auto tree = character.GetComponent<BehaviourTree>())
        tree->SetEnabled(false);
    if (const auto agent = character.GetComponent<NavAgent>()) {
        agent->SetEnabled(false);
        const auto obstacle = character.GetOrAddComponent<AvoidanceObstacle>();
        obstacle->radius = agent->radius;
        obstacle->heedless = true;
    }
}
