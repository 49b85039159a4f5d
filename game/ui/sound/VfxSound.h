#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/core/Engine.h"

/// The sounds of monsters' particle attacks, played where a particle is born or dies. Each restarts itself.
class VfxSound : public Component {
public:
    void ParticleSoundStart(std::string_view ParticleName, Vec3 position);
    void ParticleSoundEnd(std::string_view ParticleName, Vec3 position);

private:
    void OnCreate() override;

    SoundInstance forestWhitchAtk, forestWhitchAtkImpact, witchQueenSkill_1Impact;
};
