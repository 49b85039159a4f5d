#pragma once

#include "game/core/Engine.h"

/// How far the body that a figure draws reaches from `centre` along a flat `direction`, in the pose that its animator
/// holds at this moment: the furthest of its bent vertices above its soles. Run it inside the client that draws it.
float DrawnReach(const Object& figure, Vec3 centre, Vec3 direction);
