#pragma once

#include "game/player/PlayerElements.h"
#include "game/progression/Buff.h"

namespace engine {
class ParticleSystem;
}

/// A player's buff part. Timed buffs are the server's `ServerBuff`'s; this answers for the permanent ones.
class PlayerBuffs : public PlayerElements {
public:
    /// Whether anything worn, apart from the quick slots, is broken.
    bool IsBrokenWeaponDebuffActive() const;
    /// The local player's healing effect.
    Ref<ParticleSystem> _healingVfx() const;

    // The part has nothing to set up on either side.
    void ServerInitialized() {}
    void LocalInitialized() {}
};
