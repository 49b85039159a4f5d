/*
 * Plays the sounds of a player's own movement, with a footstep that depends on the surface.
 * OnStart makes one instance for each kind of sound, and the methods start these again and again.
 * Steps ask CheckMaterial for a surface name, which SurfaceValue turns into the number that the
 * event takes. The flag playerInAir links CheckPlayerInAir, which sets it, with the two landing
 * methods, which clear it.
 */
#include "game/ui/sound/PlayerMovementSound.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/ui/sound/SFXSound.h"

REGISTER_COMPONENT(PlayerMovementSound);

namespace {

/// The parameter "Footsteps" is a surface's place in this list; an unknown surface counts as the first.
constexpr std::string_view Surfaces[] = {"Dirt", "Grass", "Mud", "Sand", "Stone", "ShallowWater", "Wood", "DeepWater"};

// "Stone" gives 4, while "Dirt", an empty name and an unlisted one all give 0. Reordering the list
// changes the numbers that the events receive.
float SurfaceValue(std::string_view surface) {
    const auto found = std::ranges::find(Surfaces, surface);
    return found == std::end(Surfaces) ? 0 : static_cast<float>(found - Surfaces);
}

// The object must have PlayerComponents; only the state machine may be absent, and then the answer
// is no.
bool IsIn(const Component& part, PlayerMovementState state) {
    const auto machine = part.GetComponent<PlayerComponents>()->AnimationStateMachine;
    return machine && machine->animSubStateIndex == state;
}

}  // namespace

void PlayerMovementSound::OnStart() {
    using Events = SoundEventReference;
    footstepsWalk = SFXSound::Create(&Events::soundPathPlayerWalk, *this);
    footstepsRun = SFXSound::Create(&Events::soundPathPlayerRun, *this);
    jump = SFXSound::Create(&Events::soundPathPlayerJump, *this);
    dodge = SFXSound::Create(&Events::soundPathPlayerDodge, *this);
    swim = SFXSound::Create(&Events::soundPathPlayerSwim, *this);
    movementSwim = SFXSound::Create(&Events::soundPathPlayerMovementSwim, *this);
    LandingInDeepWater = SFXSound::Create(&Events::soundPathPlayerLandingInDeepWater, *this);
    climb = SFXSound::Create(&Events::soundPathPlayerClimb, *this);
    climbToTop = SFXSound::Create(&Events::soundPathPlayerClimbToTop, *this);
}

void PlayerMovementSound::PlayWalkSound() {
    if (IsOwner() && IsIn(*this, PlayerMovementState::WALK))
        PlayStep(footstepsWalk);
}

void PlayerMovementSound::PlayRunSound() {
    // A run step that falls in the IDLE state still sounds, while a walk step needs the WALK
    // state.
    if (IsOwner() && (IsIn(*this, PlayerMovementState::RUN) || IsIn(*this, PlayerMovementState::IDLE)))
        PlayStep(footstepsRun);
}

void PlayerMovementSound::PlayLandingSound() {
    if (!IsOwner())
        return;
    // Deep water has a splash of its own; on other surfaces a landing is a running step.
    if (CheckMaterial() == "DeepWater")
        LandingInDeepWater.Start();
    else
        PlayStep(footstepsRun);
    playerInAir = false;
}

void PlayerMovementSound::CheckPlayerInAir() {
    if (IsOwner())
        playerInAir = true;
}

void PlayerMovementSound::PlayerLandingInWater() {
    // Reading the flag also clears it, so one fall makes one splash. Only the owner ever sets it,
    // which is why ownership is not checked here.
    if (std::exchange(playerInAir, false))
        LandingInDeepWater.Start();
}

void PlayerMovementSound::PlayOwn(const SoundInstance& sound) const {
    if (IsOwner())
        sound.Start();
}

void PlayerMovementSound::PlayStep(const SoundInstance& step) const {
    if (!IsOwner())
        return;
    // The surface is looked up afresh for each step, and set before the start so that the step
    // begins with it.
    step.SetParameter("Footsteps", SurfaceValue(CheckMaterial()));
    step.Start();
}

std::string PlayerMovementSound::CheckMaterial() const {
    // Water goes before the ground, or the bed below it would be named. Deep goes before shallow,
    // as a body may reach both points.
    if (Physics::CheckSphere(deepWaterDetect->Position(), 0.5f, waterLayer))
        return "DeepWater";
    if (Physics::CheckSphere(ShallowWaterDetect->Position(), 0.1f, waterLayer))
        return "ShallowWater";

    // From a little above the soles, which may be in the ground.
    const auto hit =
        Physics::Raycast(Position() + Axis::Up * 0.3f, -Axis::Up, Physics::Unlimited, floorLayer, Triggers::Ignore);
    if (!hit)
        return {};
    // Terrain is named by its ground cover, anything else by its object's tag, which must be
    // spelled as in Surfaces to be told apart.
    if (const auto ground = hit->collider.As<TerrainCollider>())
        return GetTerrainTextureName(*ground->Terrain(), hit->point);
    return hit->collider->GetObject().Tag();
}

std::string PlayerMovementSound::GetTerrainTextureName(const TerrainData& terrain, Vec3 point) {
    const TerrainData::Layer* cover = terrain.LayerAt(point.x, point.z);
    // A name without an underscore is kept whole, because find then returns npos.
    return cover ? cover->name.substr(0, cover->name.find('_')) : "";
}
