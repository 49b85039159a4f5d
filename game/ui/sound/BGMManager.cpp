/*
 * Moves from track to track with routines that each hold their own sound instance, so a fade can
 * outlive the members' change to another track. Zone changes go through `FadeOut`, which starts
 * the next track partway down, while the menu's, the world's and a boss's tracks start in `FadeIn`
 * directly. A rising track sits in `nextBGMInstance` and becomes `currentBGMInstance` when its
 * fade completes.
 */
#include "game/ui/sound/BGMManager.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(BGMManager);

namespace {

const std::string BossPhase = "Boss_HealthToDead";

void FadeAway(const SoundInstance& track) {
    track.Stop(StopMode::AllowFadeOut);
    track.Release();
}

}  // namespace

void BGMManager::Initialize() {
    if (App().IsServer())
        return;
    // Must come before the fade-in, which is a routine too and would be stopped with the rest.
    ForgetWorld();
    FadeIn(BGM_Menu);
}

void BGMManager::MenuSceneToGameScene() {
    if (!App().IsServer())
        DelayedFadeIn();
}

void BGMManager::PlayerInTriggerArea(const EventReference& track) {
    isTriggerZone = playerInZone = true;
    ChangeZone(track);
}

void BGMManager::PlayerOutTriggerArea() {
    // `isTriggerZone` stays set, so that a delayed fade-in still waiting does not start the
    // world's track a second time.
    playerInZone = false;
    ChangeZone(BGM_Idle_Map1);
}

void BGMManager::ChangeZone(const EventReference& track) {
    // The last change's hand-over must not block this one's, and its fades must not go on beside
    // the new one.
    transition = false;
    zoneFadeOut.Stop();
    zoneFadeIn.Stop();
    zoneFadeOut = FadeOut(track);
}

void BGMManager::CloseSound() {
    ForgetWorld();
    for (const SoundInstance& track : {nextBGMInstance, currentBGMInstance}) {
        // The stop allows a fade-out, which would be heard if the volume were not zero.
        track.SetVolume(0);
        FadeAway(track);
    }
}

void BGMManager::ForgetWorld() {
    StopAllRoutines();
    isTriggerZone = playerInZone = false;
}

void BGMManager::EnterBossFight(float phase) {
    FadeIn(BGM_Boss, phase);
}

void BGMManager::UpdateBossFightSound(float phase) {
    currentBGMInstance.SetParameter(BossPhase, phase);
}

void BGMManager::EndBossFight() {
    // A zone that was left long ago must not keep the boss's track playing.
    isTriggerZone = playerInZone;
    MenuSceneToGameScene();
}

Routine BGMManager::FadeIn(EventReference track, std::optional<float> bossPhase) {
    // After a completed fade-in this is also the track now playing, so the line ends that one as
    // well as a track still rising.
    FadeAway(nextBGMInstance);
    const SoundInstance rising = nextBGMInstance = SoundInstance::Create(track, this);
    rising.AttachTo(GetObject());
    if (bossPhase)
        rising.SetParameter(BossPhase, *bossPhase);
    rising.SetVolume(0);
    rising.Start();

    for (float elapsed = 0; elapsed < fadeInDuration;) {
        elapsed += Time().delta;
        // Rises at double speed: with 3.5 seconds the volume is full after 1.75, and the rest only
        // delays the promotion below.
        rising.SetVolume(Clamp01(2 * elapsed / fadeInDuration));
        co_await NextFrame();
    }
    if (!rising.IsValid())  // A later track has taken its place.
        co_return;
    rising.SetVolume(1);
    transition = false;
    currentBGMInstance = rising;
}

Routine BGMManager::FadeOut(EventReference nextTrack) {
    constexpr float HandOverVolume = 0.4f;
    const SoundInstance sinking = currentBGMInstance;
    // Starts half a second in: over 5 seconds the volume opens just under 0.9, and drops below 0.4
    // once `elapsed` passes 3, when the next track begins.
    for (float elapsed = 0.5f; elapsed < fadeOutDuration;) {
        elapsed += Time().delta;
        const float volume = 1 - Clamp01(elapsed / fadeOutDuration);
        sinking.SetVolume(volume);
        if (!transition && volume < HandOverVolume) {
            transition = true;
            zoneFadeIn = FadeIn(nextTrack);
        }
        co_await NextFrame();
    }
    FadeAway(sinking);
}

Routine BGMManager::DelayedFadeIn() {
    co_await Delay(1);
    // Read after the wait, so a zone entered during that second counts too.
    if (!std::exchange(isTriggerZone, false))
        FadeIn(BGM_Idle_Map1);
}
