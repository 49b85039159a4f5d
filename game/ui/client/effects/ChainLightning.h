#pragma once

#include "game/core/Engine.h"

namespace engine {
class ParticleSystem;
}

/// A one-shot effect that strikes each of several targets, and then destroys its object.
class ChainLightning : public Component {
public:
    Ref<ParticleSystem> particle;
    FIELDS(particle)

    void SetupChainLightning(const std::vector<Ref<Object>>& targets);
};
