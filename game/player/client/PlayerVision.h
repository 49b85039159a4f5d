#pragma once

#include "engine/physics/Physics.h"
#include "game/player/PlayerElements.h"

/// How far the owner sees, and what. No rule reads it.
class PlayerVision : public PlayerElements {
public:
    float fov = 0;
    LayerMask masks;
    std::vector<RaycastHit> hits;
};
