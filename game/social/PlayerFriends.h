#pragma once

#include "game/player/PlayerElements.h"

/// Holds nothing: friendships live in the backend, and the client asks there directly.
class PlayerFriends : public PlayerElements {};
