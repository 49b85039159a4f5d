#pragma once

#include <map>

#include "engine/audio/SoundInstance.h"
#include "game/core/Engine.h"
#include "game/ui/sound/UIEnums.h"

/// Plays the interface sounds, one at a time: a new one cuts the one before.
class UISound : public Component {
public:
    Task<void> Initialize();
    /// `name` is that of a `UIEnums` member. The two end names play the closing part of their loop.
    void UISoundPlayer(const std::string& name);

private:
    void InitializeSoundEvents();

    std::map<std::string, EventReference> soundEvents;
    SoundInstance currentSound;
};

/// Plays an interface sound through the running root; does nothing on a server or without one.
void PlayUISound(const std::string& name);

template <ScopedEnum Group>
void PlayUISound(Group sound) {
    PlayUISound(EnumName(sound));
}
