#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/core/Engine.h"

/// Applies and stores the three volumes, mutes, and clears the stage for a cutscene's own sound.
class AudioSettings : public Component {
public:
    /// The volumes last applied. Muting does not change them.
    float MasterVolume = 1;
    float MusicVolume = 1;
    float SFXVolume = 1;
    /// The levels of a silenced group and of an open one.
    float muteVolum = 0;
    float unmuteVolum = 1;
    FIELDS(muteVolum, unmuteVolum)

    /// While muted, the volume is only stored: `UnMute` alone ends the silence.
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    void Mute();
    /// Returns to that master volume, unless the player's stored choice is still to be muted.
    void UnMute(float currentVolume);

    void PlayCutsceneSound();
    void StopCutsceneSound();

    void LoadVolumeSettings();
    void SaveVolumeSettings();

private:
    void OnCreate() override;

    VolumeGroup MasterVCA, MusicVCA, SFXVCA, MuteForCutScene, CutSceneVCA;
    bool muted = false;
};
