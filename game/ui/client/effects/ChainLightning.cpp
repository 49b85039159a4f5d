/*
 * Plays the particle system, emits from it at the position of each non-null target, then asks for
 * its object's destruction, delayed by 3.
 */
#include "game/ui/client/effects/ChainLightning.h"

#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"

REGISTER_COMPONENT(ChainLightning);

void ChainLightning::SetupChainLightning(const std::vector<Ref<Object>>& targets) {
    particle->Play();
    for (const Ref<Object>& target : targets)
        if (target)
            particle->EmitAt(target->Position());
    GetObject().Destroy(3);
}
