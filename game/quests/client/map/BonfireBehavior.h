#pragma once

#include "game/core/Engine.h"

namespace engine {
class Animator;
}

/// A bonfire in the world. It burns for the players who have unlocked it.
class BonfireBehavior : public Component {
public:
    Ref<Animator> Anim;
    FIELDS(Anim)

    void FirstUnlockThis();
};
