#pragma once

#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundInstance.h"
#include "engine/scene/Object.h"

namespace engine {

class Audio;

/// What a `SoundInstance` is a handle to: the settings of one instance, and its voices on the device.
class Sound : public Referent {
public:
    Sound(Audio& audio, EventReference event, const Referent* owner);
    ~Sound() override;

    void Start();
    void Stop(StopMode mode);
    void Update(float seconds);

    bool IsPlaying() const { return !voices.empty(); }
    bool IsSpent() const { return released && !IsPlaying(); }

    const EventReference event;
    SoundParameters parameters;
    std::optional<Ref<Object>> followed;
    Vec3 position{0};
    float volume = 1;
    bool released = false;

private:
    struct Voice {
        const SoundLayer* layer = nullptr;
        const SoundFile* file = nullptr;
        SoundDevice::Voice handle = 0;  ///< 0 without a device, or when the device had none to spare.
    };

    void FollowObjects();
    void Launch();
    void Mix();
    void DropVoices(bool (*matches)(const Voice&, SoundDevice*));

    Audio& audio;
    std::optional<Lifetime> owner;
    std::vector<Voice> voices;
    std::optional<float> fadeLeft;
    bool launched = false;
};

}  // namespace engine
