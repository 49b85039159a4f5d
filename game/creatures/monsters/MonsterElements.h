#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "game/core/Engine.h"

class MonsterComponents;

/// The base of a monster's parts.
class MonsterElements : public NetworkComponent {
public:
    /// The hub on the same object.
    Ref<MonsterComponents> Monster() const;

private:
    mutable Ref<MonsterComponents> monster;
};
