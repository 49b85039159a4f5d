/*
 * Plays one cutscene sound at a time through a single instance, which each new sound replaces. A
 * skip also hands the stage back through the `AudioSettings` on the same object, which must
 * therefore be present.
 */
#include "game/ui/sound/CutSceneSound.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/AudioSettings.h"

REGISTER_COMPONENT(CutSceneSound);

void CutSceneSound::PlayCutSceneSound(CutSceneList sound) {
    if (App().IsServer())
        return;
    switch (sound) {
    case CutSceneList::cutIntro:
        return PlaySound(cutIntro);
    case CutSceneList::cutQ16_1:
        return PlaySound(cutQ16_1);
    case CutSceneList::cutQ16_2:
        return PlaySound(cutQ16_2);
    }
    // Every case above returns, so only an unlisted value gets here, and the sound already playing
    // goes on.
    LogWarning("SoundType not mapped!");
}

void CutSceneSound::PlaySound(const EventReference& reference) {
    // The old sound is let go before the member is overwritten, while its handle is still at hand.
    temp1.Stop(StopMode::AllowFadeOut);
    temp1.Release();
    temp1 = SoundInstance::Create(reference, this);
    temp1.AttachTo(GetObject());
    temp1.Start();
}

void CutSceneSound::SkipCutSceneSound() {
    if (App().IsServer())
        return;
    // A skip cuts the sound at once, where a replacement lets it fade.
    temp1.Stop(StopMode::Immediate);
    temp1.Release();
    GetComponent<AudioSettings>()->StopCutsceneSound();
}
