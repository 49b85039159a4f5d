/*
 * Turns a role into an instance of its event, attached to the object that asks for it.
 */
#include "game/ui/sound/SFXSound.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/TavrinsSoundManager.h"

REGISTER_COMPONENT(SFXSound);
REGISTER_ASSET(SoundEventReference);
REGISTER_ASSET(VoiceOverSoundRef);

SoundInstance SFXSound::Create(SoundEventReference::Role role, Component& source) {
    const Ref<TavrinsSoundManager> sound = SystemSound();
    // Before the sound manager exists, or without the asset, the instance is empty too.
    if (App().IsServer() || !sound || !sound->sfxSound->soundEventRef)
        return {};
    const SoundInstance instance = SoundInstance::Create(*sound->sfxSound->soundEventRef.*role, &source);
    instance.AttachTo(source.GetObject());
    return instance;
}
