/*
 * Creates three attack sounds from the "SoundRef" asset when the component is made, then picks one
 * by particle name and plays it where the particle was born or died. A name that matches no branch
 * is ignored.
 */
#include "game/ui/sound/VfxSound.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/SoundEventReference.h"

REGISTER_COMPONENT(VfxSound);

namespace {

// The position is set before the start, so the sound does not begin at the place of its previous
// use.
void PlayAt(const SoundInstance& sound, Vec3 position) {
    sound.SetPosition(position);
    sound.Start();
}

}  // namespace

void VfxSound::OnCreate() {
    const auto events = Service<Resources>().Load<SoundEventReference>("SoundRef");
    if (!events)
        return;
    forestWhitchAtk = SoundInstance::Create(events->soundPathForestWhitchAtk, this);
    forestWhitchAtkImpact = SoundInstance::Create(events->soundPathForestWhitchAtkImpact, this);
    witchQueenSkill_1Impact = SoundInstance::Create(events->soundPathWitchQueenSkill_1Impact, this);
}

void VfxSound::ParticleSoundStart(std::string_view ParticleName, Vec3 position) {
    if (ParticleName == "forestWhitchAtk")
        PlayAt(forestWhitchAtk, position);
}

void VfxSound::ParticleSoundEnd(std::string_view ParticleName, Vec3 position) {
    if (ParticleName == "forestWhitchAtk")
        PlayAt(forestWhitchAtkImpact, position);
    else if (ParticleName == "witchQueenSkill_1")
        PlayAt(witchQueenSkill_1Impact, position);
}
