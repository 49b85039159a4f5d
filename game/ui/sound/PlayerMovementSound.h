#pragma once

#include "engine/audio/SoundInstance.h"
#include "engine/netcode/NetworkComponent.h"
#include "game/core/Engine.h"

namespace engine {
class TerrainData;
}

/// Footsteps by surface, jumps, swimming and climbing. A player hears only their own.
class PlayerMovementSound : public NetworkComponent {
public:
    LayerMask floorLayer, waterLayer;
    /// Water is deep when it reaches the first of these points of the body, and shallow at the second.
    Ref<Object> deepWaterDetect, ShallowWaterDetect;
    FIELDS(floorLayer, waterLayer, deepWaterDetect, ShallowWaterDetect)

    void PlayWalkSound();
    void PlayRunSound();
    void PlayGroundSound() { PlayStep(footstepsRun); }
    void PlayLandingSound();
    void PlayJumpSound() { PlayOwn(jump); }
    void PlayDodgeSound() { PlayOwn(dodge); }
    void PlayClimbSound() { PlayOwn(climb); }
    void PlayClimbToTopSound() { PlayOwn(climbToTop); }
    void PlaySwimSound() { PlayOwn(swim); }
    void PlayMovementSwimSound() { PlayOwn(movementSwim); }
    void CheckPlayerInAir();
    void PlayerLandingInWater();

    OPERATIONS(PlayWalkSound, PlayRunSound, PlayGroundSound, PlayLandingSound, PlayJumpSound, PlayDodgeSound,
               PlayClimbSound, PlayClimbToTopSound, PlaySwimSound, PlayMovementSwimSound, CheckPlayerInAir,
               PlayerLandingInWater)

    /// The name of what the player stands on or in; empty over nothing.
    std::string CheckMaterial() const;
    /// The strongest ground cover there, without its number: "Grass" for "Grass_01".
    static std::string GetTerrainTextureName(const TerrainData& terrain, Vec3 point);

private:
    void OnStart() override;
    void PlayOwn(const SoundInstance& sound) const;
    void PlayStep(const SoundInstance& step) const;

    SoundInstance footstepsWalk, footstepsRun, jump, dodge, swim, movementSwim, LandingInDeepWater, climb, climbToTop;
    bool playerInAir = false;
};
