#pragma once

/// The keys of the movement and animation states. `CROUCH` and the `RIDING_` ones have no state.
enum class PlayerMovementState {
    CLIMB,
    CROUCH,
    DODGE,
    FALL,
    GROUNDED,
    IDLE,
    JUMP,
    RIDING,
    RIDING_IDLE,
    RIDING_WALK,
    RIDING_RUN,
    RIDING_JUMP,
    RIDING_FALL,
    RUN,
    SWIM,
    WALK
};
