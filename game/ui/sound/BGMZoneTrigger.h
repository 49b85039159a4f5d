#pragma once

#include "engine/audio/SoundEvent.h"
#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

/// A trigger volume with music of its own for as long as the local player stands in it.
class BGMZoneTrigger : public Component, public TriggerListener {
public:
    EventReference BGM_This_Zone;
    FIELDS(BGM_This_Zone)

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void LateUpdate() override;

    /// The local player's colliders that are inside.
    std::vector<Ref<Collider>> visitors;
    bool playing = false;
};
