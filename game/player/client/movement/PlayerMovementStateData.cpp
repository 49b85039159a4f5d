/*
 * Fills the table in which a machine looks up its movement states by key; a state missing from
 * this list could not be entered.
 */
#include "game/player/client/movement/PlayerMovementStateData.h"

#include "game/player/client/movement/GroundStates.h"
#include "game/player/client/movement/OffGroundStates.h"

PlayerMovementStateData::PlayerMovementStateData(PlayerMovementStateMachine& context) {
    Add<PlayerIdleState, PlayerWalkState, PlayerRunState, PlayerGroundedState, PlayerJumpedState, PlayerFallState,
        PlayerClimbState, PlayerSwimState, PlayerDodgeState, PlayerRidingState>(context);
}
