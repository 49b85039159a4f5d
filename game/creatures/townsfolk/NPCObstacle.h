#pragma once

#include "game/core/Engine.h"

/// Sits on a child of a player and makes walkers steer round the player: the server's, and the townsfolk that
/// each client walks for itself. It gives the player's own object the obstacle, and destroys that child.
class NPCObstacle : public Component {
public:
    FIELDS()

private:
    void OnStart() override;
};
