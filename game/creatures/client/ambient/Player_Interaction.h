#pragma once

#include "game/core/Engine.h"

namespace engine {
class Collider;
}

/// On the local player: tells the townsfolk within arm's length to look at it.
class Player_Interaction : public Component {
public:
    float detectionRadius = 1.5f;
    FIELDS(detectionRadius)

private:
    void Update() override;

    std::vector<Ref<Collider>> objectsInSphere;
};
