#pragma once

#include <string>

#include "engine/audio/SoundEvent.h"
#include "engine/base/Ref.h"

namespace engine {

class Object;
class Sound;

enum class StopMode { Immediate, AllowFadeOut };

/// A handle to one playing of an event; copies name the same one. Once it is released, or if it
/// never had an event, it is not valid, and every call on it does nothing.
class SoundInstance {
public:
    SoundInstance() = default;

    /// A stopped instance. With an `owner` it is released when that object or component ends.
    static SoundInstance Create(const EventReference& event, const Referent* owner = nullptr);

    bool IsValid() const;
    /// Whether it has been started and has not ended, which a sound without a loop does at once
    /// where there is no device.
    bool IsPlaying() const;

    /// Plays from the beginning, also if it is playing already.
    void Start() const;
    void Stop(StopMode mode) const;
    /// Gives the instance up. What is playing plays to its end; a loop, until its object or owner ends.
    void Release() const;

    /// It follows the object, and stays where that was last if the object goes.
    void AttachTo(Object& object) const;
    void SetPosition(Vec3 position) const;
    void SetParameter(const std::string& name, float value) const;
    void SetVolume(float volume) const;
    float Volume() const;

private:
    Sound* Get() const;

    Ref<Sound> sound;
};

/// Plays an event once at a point of the world.
void PlayOneShot(const EventReference& event, Vec3 position = {});

/// A handle to a group of events whose volume is set together: 0 is silent, 1 as authored.
class VolumeGroup {
public:
    /// For a path that the mixer lacks, a group that ignores its volume and reads as 0.
    static VolumeGroup Find(const std::string& path);

    bool IsValid() const;
    void SetVolume(float volume) const;
    float Volume() const;

private:
    std::string path;
};

}  // namespace engine
