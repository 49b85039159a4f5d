/*
 * Stops and releases the last work sound before it makes and starts the next, so two never
 * overlap.
 */
#include "game/ui/sound/PlayerInteractSound.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/SFXSound.h"

REGISTER_COMPONENT(PlayerInteractSound);

void PlayerInteractSound::Play(SoundEventReference::Role role) {
    StopCurrentPlayingSound();
    currentSound.Release();
    currentSound = SFXSound::Create(role, *this);
    currentSound.Start();
}
