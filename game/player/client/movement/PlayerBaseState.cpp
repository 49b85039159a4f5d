/*
 * Gives the movement states their common tools: access to the player's parts, moves through the
 * character controller, gravity and the search for a wall. They work on the machine's shared
 * `_context`, so a velocity left by one state is what the next one finds.
 */
#include "game/player/client/movement/PlayerBaseState.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

// Root and sub-states report to separate indices, so that walking, say, can be active under a jump
// without overwriting its key.
void PlayerBaseState::EnterState() {
    (_isRootState ? _context.movementStateIndex : _context.movementSubStateIndex) = key;
}

PlayerComponents& PlayerBaseState::Player() const {
    return *_context.Player();
}

Object& PlayerBaseState::Body() const {
    return _context.GetObject();
}

bool PlayerBaseState::IsDead() const {
    return Player().PlayerCombat()->IsDie;
}

bool PlayerBaseState::IsOverweight() const {
    return Player().CharacterData->IsOverweight;
}

void PlayerBaseState::Move(Vec3 motion) const {
    Player().CharacterController->Move(motion);
}

void PlayerBaseState::ApplyGravity(float multiplier) const {
    Vec3& velocity = _context.playerVelocity;
    // Without this, falling speed would pile up while standing. A rising velocity is kept, or a
    // jump could not leave the ground.
    if (velocity.y < 0 && Player().CharacterController->IsGrounded())
        velocity.y = 0;
    velocity.y += _context.gravity * multiplier * Clock::PhysicsStep;
    Move(velocity * Clock::PhysicsStep);
}

Vec3 PlayerBaseState::WallProbeOrigin() const {
    return Body().Position() + Axis::Up * (Player().CharacterController->Height() * 0.5f);
}

bool PlayerBaseState::IsWallAhead() const {
    // A thin ray from the body's axis, so the reach includes the body's own radius.
    return Physics::Raycast(WallProbeOrigin(), Body().Forward(), WallReach, _context.wallLayer).has_value();
}

void PlayerBaseState::LeaveCombat() const {
    if (Player().PlayerOutfit()->IsHoldingWeapon())
        Player().TavrinStateMachine->SwitchCombatState(CombatState::IDLE);
}
