/*
 * Plays its event at the object's place while enabled; disabling stops it with a fade-out and
 * releases the instance.
 */
#include "engine/audio/SoundEmitter.h"

#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(SoundEmitter);

void SoundEmitter::OnEnable() {
    instance = SoundInstance::Create(event);
    instance.AttachTo(GetObject());
    instance.Start();
}

void SoundEmitter::OnDisable() {
    instance.Stop(StopMode::AllowFadeOut);
    instance.Release();
}

}  // namespace engine
