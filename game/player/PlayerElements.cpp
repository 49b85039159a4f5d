/*
 * Finds the hub on the same object at first use and keeps the reference.
 */
#include "game/player/PlayerElements.h"

#include "game/player/PlayerComponents.h"

Ref<PlayerComponents> PlayerElements::Player() const {
    if (!player)
        player = GetComponent<PlayerComponents>();
    return player;
}
