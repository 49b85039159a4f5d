#pragma once

#include "engine/netcode/SyncVar.h"
#include "game/player/PlayerElements.h"

/// Farming points that run down. The player's template does not carry this part, so rewards are never limited.
class PlayerFP : public PlayerElements {
public:
    SyncVar<float> farmingPoint{this, 100};

    void DrainPoint() { farmingPoint -= 1; }
    bool CheckFPEnough() const { return farmingPoint >= 0; }
};
