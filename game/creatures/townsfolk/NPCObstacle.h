#pragma once

#include "game/core/Engine.h"

/// Sits on a child of a player and makes the server's walkers steer round it. A client destroys that child, and
/// gives the player's own object the obstacle instead, for the townsfolk that each client walks for itself.
class NPCObstacle : public Component {
public:
    FIELDS()

private:
    void OnStart() override;
};
