#pragma once

#include "game/core/Engine.h"

/// Marks a networked object as a target that projectiles always hit and never wear down.
class TrainingDummyBehavior : public Component {
public:
    float HP = 1000000;
    float def = 1;
    FIELDS(HP, def)
};
