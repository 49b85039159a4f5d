#pragma once

#include "engine/audio/SoundEvent.h"
#include "game/core/Engine.h"

/// A trigger volume with music of its own for as long as the local player stands in it.
/// It asks where the player is, since their collider comes and goes with the bag and the mount.
class BGMZoneTrigger : public Component {
public:
    EventReference BGM_This_Zone;
    FIELDS(BGM_This_Zone)

private:
    void OnCreate() override { SetEnabled(!App().IsServer()); }
    void Update() override;
    bool Reaches(Vec3 point, float radius) const;

    bool playerInside = false;
};
