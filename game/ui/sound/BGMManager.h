#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/core/Engine.h"

/// Plays one music track at a time: the menu's, the world's, a zone's or a boss's.
class BGMManager : public Component {
public:
    EventReference BGM_Menu, BGM_Idle_Map1, BGM_Boss;
    float fadeInDuration = 3.5f;
    float fadeOutDuration = 5;
    FIELDS(BGM_Menu, BGM_Idle_Map1, BGM_Boss, fadeInDuration, fadeOutDuration)

    /// Fades the menu's track in.
    void Initialize();
    /// Fades the world's track in a second from now, unless a zone has taken over.
    void MenuSceneToGameScene();
    void PlayerInTriggerArea(const EventReference& track);
    void PlayerOutTriggerArea();
    void CloseSound();

    /// The phase runs from 0 at a boss's full health to 10 at its death.
    void EnterBossFight(float phase);
    void UpdateBossFightSound(float phase);
    void EndBossFight();

private:
    void OnStart() override { Initialize(); }
    void ChangeZone(const EventReference& track);
    /// Ends what the world has set going, so that none of it sounds in the menu or the lobby.
    void ForgetWorld();
    Routine FadeIn(EventReference track, std::optional<float> bossPhase = {});
    Routine FadeOut(EventReference nextTrack);
    Routine DelayedFadeIn();

    /// The same instance once a fade-in has completed.
    SoundInstance nextBGMInstance, currentBGMInstance;
    Routine zoneFadeOut, zoneFadeIn;
    bool transition = false;
    /// A zone has been entered since the last delayed fade-in, which then leaves the music alone.
    bool isTriggerZone = false;
    bool playerInZone = false;
};
