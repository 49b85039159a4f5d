/*
 * Keeps three volumes in step between the fields, the mixer's groups and the stored preferences.
 * Each setter clamps its value, applies it and saves. The `muted` flag holds down the master group
 * alone, so the music and effects groups keep their own levels through a silence. Cutscenes work
 * on two further groups and leave the volumes untouched.
 */
#include "game/ui/sound/AudioSettings.h"

#include "engine/base/Preferences.h"
#include "engine/content/Registry.h"

REGISTER_COMPONENT(AudioSettings);

// Bound at creation, because start-up applies the stored settings before this component's first frame.
void AudioSettings::OnCreate() {
    MasterVCA = VolumeGroup::Find("vca:/MasterVCA");
    MusicVCA = VolumeGroup::Find("vca:/BGMVCA");
    SFXVCA = VolumeGroup::Find("vca:/SFXVCA");
    MuteForCutScene = VolumeGroup::Find("vca:/MuteForCutScene");
    CutSceneVCA = VolumeGroup::Find("vca:/CutSceneVCA");
    // Must precede the first setter: each one saves all three volumes, and would overwrite the
    // stored ones with the fields' initial 1.
    LoadVolumeSettings();
}

void AudioSettings::SetMasterVolume(float volume) {
    MasterVolume = Clamp01(volume);
    MasterVCA.SetVolume(muted ? muteVolum : MasterVolume);
    SaveVolumeSettings();
}

void AudioSettings::SetMusicVolume(float volume) {
    MusicVolume = Clamp01(volume);
    MusicVCA.SetVolume(MusicVolume);
    SaveVolumeSettings();
}

void AudioSettings::SetSFXVolume(float volume) {
    SFXVolume = Clamp01(volume);
    SFXVCA.SetVolume(SFXVolume);
    SaveVolumeSettings();
}

void AudioSettings::Mute() {
    // The flag makes a later `SetMasterVolume` keep the silence. Nothing is stored here.
    muted = true;
    MasterVCA.SetVolume(muteVolum);
}

void AudioSettings::UnMute(float currentVolume) {
    // Every loading screen ends with this call, and must not undo the mute button.
    muted = Service<Preferences>().GetInt("Mute") == 1;
    // The flag has to be settled first, because this call picks the group's level by it. With
    // "Mute" stored as 1, a volume of 0.6 is kept and saved while the group stays at `muteVolum`.
    SetMasterVolume(currentVolume);
}

void AudioSettings::PlayCutsceneSound() {
    MuteForCutScene.SetVolume(muteVolum);
    CutSceneVCA.SetVolume(unmuteVolum);
}

void AudioSettings::StopCutsceneSound() {
    MuteForCutScene.SetVolume(unmuteVolum);
    CutSceneVCA.SetVolume(muteVolum);
}

void AudioSettings::LoadVolumeSettings() {
    const Preferences& stored = Service<Preferences>();
    // A volume that was never stored counts as full.
    MasterVolume = Clamp01(stored.GetFloat("MasterVolume", 1));
    MusicVolume = Clamp01(stored.GetFloat("MusicVolume", 1));
    SFXVolume = Clamp01(stored.GetFloat("SFXVolume", 1));
    MasterVCA.SetVolume(muted ? muteVolum : MasterVolume);
    MusicVCA.SetVolume(MusicVolume);
    SFXVCA.SetVolume(SFXVolume);
}

void AudioSettings::SaveVolumeSettings() {
    Preferences& stored = Service<Preferences>();
    stored.SetFloat("MasterVolume", MasterVolume);
    stored.SetFloat("MusicVolume", MusicVolume);
    stored.SetFloat("SFXVolume", SFXVolume);
}
