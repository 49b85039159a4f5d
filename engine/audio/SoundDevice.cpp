/*
 * Wraps an OpenAL device and its context, either for the speakers or as a loopback that mixes on
 * request. OpenAL calls act on the current context, so the methods that make them first switch to
 * their own. Voices are OpenAL sources, kept until Release or the destructor; buffers last as long
 * as the device.
 */
#include "engine/audio/SoundDevice.h"

#include "engine/audio/Samples.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace engine {

std::unique_ptr<SoundDevice> SoundDevice::Open(Kind kind) {
    static constexpr ALCint memoryFormat[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, renderRate, 0};
    ALCdevice* device = kind == Kind::Memory ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, kind == Kind::Memory ? memoryFormat : nullptr);
    if (!context) {
        // No SoundDevice exists yet whose destructor would close it.
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<SoundDevice> opened(new SoundDevice(device, context));
    // The distance model belongs to the current context, so this has to come before it is set.
    opened->MakeCurrent();
    alDistanceModel(AL_NONE);  // Each event has its own range, which is part of a voice's gain.
    return opened;
}

SoundDevice::~SoundDevice() {
    MakeCurrent();
    // Sources go before buffers, as OpenAL refuses to delete a buffer that a source still uses.
    // The context must then cease to be current before it is destroyed.
    alDeleteSources(ALsizei(voices.size()), voices.data());
    alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Several applications may share the process, each with a device of its own.
void SoundDevice::MakeCurrent() {
    if (alcGetCurrentContext() != context)
        alcMakeContextCurrent(context);
}

SoundDevice::Buffer SoundDevice::Upload(const Samples& samples) {
    MakeCurrent();
    Buffer buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples and takes the size in bytes, so the caller may discard them
    // afterwards.
    alBufferData(buffer, samples.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.values.data(),
                 ALsizei(samples.values.size() * sizeof(std::int16_t)), samples.rate);
    buffers.push_back(buffer);
    return buffer;
}

SoundDevice::Voice SoundDevice::Acquire(Buffer buffer, float pitch, bool loop) {
    MakeCurrent();
    Voice voice = 0;
    alGenSources(1, &voice);
    // The handle keeps its 0 when OpenAL has no source left to give.
    if (voice == 0)
        return 0;
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    alSourcei(voice, AL_LOOPING, loop);
    // Positions are relative to the listener, as callers pass directions already turned into its
    // view.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice, AL_PITCH, pitch);
    voices.push_back(voice);
    return voice;
}

void SoundDevice::Adjust(Voice voice, float gain, Vec3 direction) {
    MakeCurrent();
    alSourcef(voice, AL_GAIN, gain);
    // OpenAL looks along negative z and the engine along positive z: a sound 2 ahead, (0, 0, 2),
    // is passed as (0, 0, -2).
    alSource3f(voice, AL_POSITION, direction.x, direction.y, -direction.z);
}

void SoundDevice::Play(std::span<const Voice> starting) {
    MakeCurrent();
    // One call for all starts them together; a loop of single calls could let the layers drift
    // apart.
    alSourcePlayv(ALsizei(starting.size()), starting.data());
}

bool SoundDevice::HasEnded(Voice voice) {
    MakeCurrent();
    // If the query fails, the voice counts as ended. One that was never played is in the initial
    // state and does not.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

void SoundDevice::Release(Voice voice) {
    MakeCurrent();
    alDeleteSources(1, &voice);
    // Forgetting the handle keeps the destructor from deleting it a second time.
    std::erase(voices, voice);
}

std::vector<float> SoundDevice::Render(int frames) {
    std::vector<float> samples(std::size_t(frames) * 2);
    alcRenderSamplesSOFT(device, samples.data(), frames);
    return samples;
}

}  // namespace engine
