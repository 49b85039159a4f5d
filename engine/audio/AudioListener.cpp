/*
 * Enabling appends the listener to the list in Audio and disabling removes it, so the previous one
 * hears again.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(AudioListener);

void AudioListener::OnEnable() {
    Service<Audio>().listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Service<Audio>().listeners, Ref(this));
}

}  // namespace engine
