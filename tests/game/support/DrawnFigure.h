#pragma once

#include <functional>

#include "game/core/Engine.h"

/// Hands each vertex of the body that a figure draws to `visit`, bent into the pose that its animator holds at this
/// moment and placed in the world. Run it inside the client that draws it.
void VisitDrawnVertices(const Object& figure, const std::function<void(Vec3 drawn)>& visit);

/// How far the body that a figure draws reaches from `centre` along a flat `direction`, in the pose that its animator
/// holds at this moment: the furthest of its bent vertices above its soles. Run it inside the client that draws it.
float DrawnReach(const Object& figure, Vec3 centre, Vec3 direction);
