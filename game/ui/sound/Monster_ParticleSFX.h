#pragma once

#include <map>

#include "game/core/Engine.h"

namespace engine {
class ParticleSystem;
}

class VfxSound;

/// Watches the particles of its object's effect, and has a `VfxSound` sound each birth and each death.
class Monster_ParticleSFX : public Component {
public:
    /// "forestWhitchAtk" or "witchQueenSkill_1"; any other is silent.
    std::string particleName;
    FIELDS(particleName)

private:
    /// Where particles have appeared and disappeared since the last look.
    struct ParticleDelta {
        std::vector<Vec3> Added, Removed;
    };

    void OnStart() override;
    void OnDisable() override { _trackedParticles.clear(); }
    void Update() override;
    ParticleDelta GetParticleDelta();

    Ref<ParticleSystem> _parentParticleSystem;
    Ref<VfxSound> sound;
    /// The last position of each live particle, by its seed.
    std::map<std::uint32_t, Vec3> _trackedParticles;
};
