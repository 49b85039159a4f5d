#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/ui/sound/SoundEventReference.h"

/// A creature's voice: one instance for each of its cues, restarted whenever a clip calls the cue's name.
/// So a sound cuts its own last occurrence, while different sounds overlap.
class CreatureSound : public Component {
public:
    struct Cue {
        std::string_view operation;
        SoundEventReference::Role role;
        /// It sounds at one call in this many.
        int oneIn = 1;
        SoundInstance instance = {};
    };

    /// Silent for a creature that has no such cue.
    void HitSound();

    bool Perform(std::string_view operationName, const OperationArgument* argument) override;

protected:
    explicit CreatureSound(std::vector<Cue> list) : cues(std::move(list)) {}

private:
    void OnCreate() override { InitializeSoundEvents(); }
    void OnDisable() override;
    void InitializeSoundEvents();

    std::vector<Cue> cues;
};

/// The base of `WolfSound`, `BatSound` and the other monsters' voices.
class MonsterSoundBase : public CreatureSound {
protected:
    using CreatureSound::CreatureSound;
};

/// The base of `BoarSound`, `ChickenSound`, `DeerSound` and `RabbitSound`.
class AnimalSoundBase : public CreatureSound {
protected:
    using CreatureSound::CreatureSound;
};
