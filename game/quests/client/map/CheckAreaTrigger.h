#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

/// Moves with the local player, and tells the map of each named area that it enters.
class CheckAreaTrigger : public Component, public TriggerListener {
    void OnTriggerEnter(Collider& other) override;
};
