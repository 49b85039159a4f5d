#pragma once

#include "engine/behaviour/BehaviourTree.h"
#include "engine/navigation/NavAgent.h"
#include "game/core/Engine.h"

/// On a client: switches off what would think or walk for a character that the server moves.
inline void LeaveToServer(Object& character) {
    if (const auto tree = character.GetComponent<BehaviourTree>())
        tree->SetEnabled(false);
    if (const auto agent = character.GetComponent<NavAgent>())
        agent->SetEnabled(false);
}
