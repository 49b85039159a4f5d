#pragma once

#include "engine/content/Picture.h"

namespace engine {

/// The white shapes that particles have when they are given no picture.
enum class ParticleShape { Glow, Dot, Smoke, Star, Ring, Disc, Shard, Arc };

Picture PaintParticle(ParticleShape shape);

/// Smooth noise that tiles, different in each of the three colour channels: clouds, ripples, patches of ground.
Picture PaintNoise();

}  // namespace engine
