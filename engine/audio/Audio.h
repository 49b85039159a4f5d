#pragma once

#include <future>

#include "engine/audio/Samples.h"
#include "engine/audio/SoundInstance.h"
#include "engine/base/Event.h"
#include "engine/base/Random.h"

namespace engine {

class AudioListener;
class SoundDevice;

/// An application's sound: its instances, its volume groups and its device. Game code works through
/// `SoundInstance` and `VolumeGroup`. Only an application with real devices opens the speakers;
/// without them everything can still be called, and no sound file is read.
class Audio {
public:
    /// The document that lists the volume `groups`, each with the volume it starts at.
    static constexpr const char* MixerPath = "Project/Mixer";

    Audio();
    ~Audio();

    /// Mixes into memory instead of the speakers. Call it before anything plays.
    void RenderToMemory();
    /// The next stretch of what `RenderToMemory` mixes, left and right interleaved.
    std::vector<float> Render(float seconds);

    /// Raised whenever an instance is started, with or without a device.
    Event<const SoundEvent&, const SoundParameters&> Started;

private:
    friend class AudioListener;
    friend class Sound;
    friend class SoundInstance;
    friend class VolumeGroup;

    struct LoadedFile {
        std::future<Samples> decoding;
        unsigned buffer = 0;
    };

    Ref<Sound> Add(EventReference event, const Referent* owner);
    void Update();
    /// A point of the world as the listener sees it.
    Vec3 ToListener(Vec3 point) const;
    /// Nothing while the file is being decoded, 0 if it cannot be.
    std::optional<unsigned> BufferOf(const SoundFile& file, bool mono);

    std::unique_ptr<SoundDevice> device;
    bool inMemory = false;
    std::map<std::string, float> groups;
    std::map<std::pair<const SoundFile*, bool>, LoadedFile> files;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<std::unique_ptr<Sound>> sounds;
    /// Its own, so that whether sound plays changes no roll of the game.
    RandomSource random;
};

}  // namespace engine
