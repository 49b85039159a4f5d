#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Math.h"

struct ALCcontext_struct;
struct ALCdevice_struct;

namespace engine {

struct Samples;

/// Mixes voices to the speakers, or into memory on demand. It knows nothing of events or groups.
class SoundDevice {
public:
    using Buffer = unsigned;
    using Voice = unsigned;
    static constexpr int renderRate = 48000;

    enum class Kind { Speakers, Memory };

    /// None when the machine has no such device.
    static std::unique_ptr<SoundDevice> Open(Kind kind);
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    ~SoundDevice();

    Buffer Upload(const Samples& samples);

    /// A voice that is ready to play, or 0 when all are taken.
    Voice Acquire(Buffer buffer, float pitch, bool loop);
    /// `direction` is as the listener sees it, in the engine's axes; only mono voices heed it.
    void Adjust(Voice voice, float gain, Vec3 direction);
    /// Starts the voices on the same sample.
    void Play(std::span<const Voice> voices);
    bool HasEnded(Voice voice);
    void Release(Voice voice);

    /// The next frames of a device of the kind `Memory`, left and right interleaved.
    std::vector<float> Render(int frames);

private:
    SoundDevice(ALCdevice_struct* device, ALCcontext_struct* context) : device(device), context(context) {}
    void MakeCurrent();

    ALCdevice_struct* device;
    ALCcontext_struct* context;
    std::vector<Buffer> buffers;
    std::vector<Voice> voices;
};

}  // namespace engine
