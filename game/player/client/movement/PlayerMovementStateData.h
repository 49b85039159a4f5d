#pragma once

#include "game/player/client/movement/PlayerBaseState.h"

/// Makes the movement states of one machine.
class PlayerMovementStateData : public LocomotionTable<PlayerBaseState> {
public:
    explicit PlayerMovementStateData(PlayerMovementStateMachine& context);
};
