#pragma once

#include "game/core/SystemElement.h"

class AudioSettings;
class BGMManager;
class CutSceneSound;
class SFXSound;
class UISound;

/// The root of the sound layer. It lasts for the whole run; on a server it stays silent.
class TavrinsSoundManager : public SystemElement {
public:
    Ref<BGMManager> soundBGM;
    Ref<UISound> soundUI;
    Ref<AudioSettings> soundSetting;
    Ref<SFXSound> sfxSound;
    Ref<CutSceneSound> cutsceneSound;
    FIELDS(soundBGM, soundUI, soundSetting, sfxSound, cutsceneSound)

    /// Fails if a component or the interface sounds are missing.
    Task<void> Initialize();
};

/// The running root's sound manager; empty before start-up has made it.
Ref<TavrinsSoundManager> SystemSound();
