#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/core/Engine.h"

/// The sounds of a player's blows and skills, heard by everyone near. Clips call them by name:
/// "PlaySwordComboLight", "PlayLance_TwinPierce" and so on.
class PlayerCombatSound : public Component {
public:
    /// Levels run from 1 to 5; any other is silent.
    void PlayPlayerGotHit(int hitLevel);
    void StopCurrentPlayingSound();

    bool Perform(std::string_view operationName, const OperationArgument* argument) override;

private:
    void OnStart() override;

    SoundInstance playerGotHit;
    /// The last blow or skill.
    SoundInstance combatSound;
    /// Whichever of the two was started last.
    SoundInstance currentSound;
};
