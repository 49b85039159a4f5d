/*
 * Compares the particles alive in this frame with those of the frame before, and reports each
 * birth and death by position to a sound component that it adds to its own object.
 */
#include "game/ui/sound/Monster_ParticleSFX.h"

#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/ui/sound/VfxSound.h"

REGISTER_COMPONENT(Monster_ParticleSFX);

void Monster_ParticleSFX::OnStart() {
    _parentParticleSystem = GetComponent<ParticleSystem>();
    if (!_parentParticleSystem)
        LogError("Missing ParticleSystem! ({})", GetObject().Path());
    else if (!App().IsServer())
        sound = AddComponent<VfxSound>();
}

void Monster_ParticleSFX::Update() {
    // Empty on a server and where the particle system is missing, so the null system is not read
    // below.
    if (!sound)
        return;
    const ParticleDelta delta = GetParticleDelta();
    for (const Vec3& position : delta.Added)
        sound->ParticleSoundStart(particleName, position);
    for (const Vec3& position : delta.Removed)
        sound->ParticleSoundEnd(particleName, position);
}

Monster_ParticleSFX::ParticleDelta Monster_ParticleSFX::GetParticleDelta() {
    ParticleDelta delta;
    auto gone = std::exchange(_trackedParticles, {});
    for (const Particle& particle : _parentParticleSystem->Particles()) {
        const Vec3 position =
            _parentParticleSystem->worldSpace ? particle.position : GetObject().TransformPoint(particle.position);
        // A seed known from the last look is erased from gone, which leaves only the dead there.
        // With seeds 1 and 2 before and 2 and 3 now, 3 is added and 1 removed. A repeated seed
        // counts once.
        if (_trackedParticles.emplace(particle.seed, position).second && !gone.erase(particle.seed))
            delta.Added.push_back(position);
    }
    for (const auto& [seed, position] : gone)
        delta.Removed.push_back(position);
    return delta;
}
