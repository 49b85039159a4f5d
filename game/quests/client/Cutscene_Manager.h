#pragma once

#include "game/core/Singleton.h"

namespace engine {
class Button;
class CanvasGroup;
class VideoClip;
class VideoPlayer;
}  // namespace engine

/// Plays the video cutscenes over the whole screen. Each ends with a fade: at its end, when it is skipped,
/// or at once if its clip is missing.
class Cutscene_Manager : public Singleton<Cutscene_Manager> {
public:
    /// The layer; a cutscene is on screen while its object is active.
    Ref<CanvasGroup> cutscene;
    Ref<Object> background;
    Ref<VideoPlayer> cutsceneplayer;
    Ref<Button> skipCutsceneButton;
    Ref<Object> screen;
    FIELDS(cutscene, background, cutsceneplayer, skipCutsceneButton, screen)

    void InitButton();
    bool IsShowing() const;
    void SwapCutsceneClip(const std::string& clipName);
    void FadeBackground();
    /// Covers the screen at once and uncovers it over a second.
    void Blink();
    /// Plays the intro, unless this device has begun it before.
    void OnCheckPlayCutScene();
    Routine OnForceUnMute();

private:
    Routine Play(std::string clipName);
    void CheckSound(std::string_view clipName);
    void Cover();
    void Uncover();

    std::shared_ptr<VideoClip> currentClip;
    Routine loading;
};
