#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/ui/sound/SoundEventReference.h"

/// Holds the events that the sound components of characters and creatures play.
class SFXSound : public Component {
public:
    std::shared_ptr<SoundEventReference> soundEventRef;
    FIELDS(soundEventRef)

    /// A stopped instance that follows `source` and ends with it. On a server it is not valid, and so silent.
    static SoundInstance Create(SoundEventReference::Role role, Component& source);
};
