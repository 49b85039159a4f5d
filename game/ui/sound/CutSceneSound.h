#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/core/Engine.h"

enum class CutSceneList { cutIntro, cutQ16_1, cutQ16_2 };

/// Plays the sound track of a cutscene's video.
class CutSceneSound : public Component {
public:
    EventReference cutIntro, cutQ16_1, cutQ16_2;
    FIELDS(cutIntro, cutQ16_1, cutQ16_2)

    void PlayCutSceneSound(CutSceneList sound);
    /// Ends the track, if the cutscene had one, and gives the game its sound back.
    void SkipCutSceneSound();

private:
    void PlaySound(const EventReference& reference);

    SoundInstance temp1;
};
