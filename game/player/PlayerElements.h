#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "game/core/Engine.h"

class PlayerComponents;

/// The base of a player's parts.
class PlayerElements : public NetworkComponent {
public:
    /// The hub on the same object.
    Ref<PlayerComponents> Player() const;
    Connection PlayerOwner() const { return Owner(); }

private:
    mutable Ref<PlayerComponents> player;
};
