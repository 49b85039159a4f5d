/*
 * Owns the sounds, the group volumes, the device and the decoded files of an application. Every
 * frame, in the Present phase, each sound is updated and those that are spent are destroyed.
 * Sounds ask for their files through a cache that starts decoding at the first request and is
 * polled until the buffer is ready.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Sound.h"
#include "engine/base/Files.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

/// Anything larger, as music is, would hold up a frame, and is decoded on a thread of its own.
constexpr std::uintmax_t largestInlineFile = 64 * 1024;

// A file that cannot be read becomes empty bytes, which Decode refuses; the exception waits in the
// future until BufferOf collects it.
Samples DecodeFile(const std::filesystem::path& file, bool mono) {
    Samples samples = Samples::Decode(ReadFile(file).value_or(""));
    if (mono)
        samples.MixToMono();
    return samples;
}

}  // namespace

Audio::Audio() {
    Guarded(MixerPath, [this] {
        if (const DataNode* mixer = Service<Resources>().Document(MixerPath))
            Decode((*mixer)["groups"], groups);
    });
    if (App().Options().devices == Devices::Real && !App().IsServer()) {
        device = SoundDevice::Open(SoundDevice::Kind::Speakers);
        if (!device)
            LogWarning("[Audio] There is no sound device; going on without sound.");
    }
    App().AddSystem(Phase::Present, [this] { Update(); }, "audio");
}

Audio::~Audio() = default;

void Audio::RenderToMemory() {
    if (device)
        throw std::logic_error("the sound device is open already");
    device = SoundDevice::Open(SoundDevice::Kind::Memory);
    if (!device)
        throw std::runtime_error("sound cannot be mixed into memory on this machine");
    inMemory = true;
}

// Half a second makes 24000 frames, so 48000 floats; without RenderToMemory the result is empty.
std::vector<float> Audio::Render(float seconds) {
    return inMemory ? device->Render(RoundToInt(seconds * SoundDevice::renderRate)) : std::vector<float>();
}

Ref<Sound> Audio::Add(EventReference event, const Referent* owner) {
    return sounds.emplace_back(std::make_unique<Sound>(*this, std::move(event), owner)).get();
}

void Audio::Update() {
    for (const auto& sound : sounds)
        sound->Update(Time().delta);
    // Erasing waits until all are updated, because a sound may become spent in its own update.
    std::erase_if(sounds, [](const auto& sound) { return sound->IsSpent(); });
}

Vec3 Audio::ToListener(Vec3 point) const {
    if (listeners.empty())
        return point;
    const Object& ears = listeners.back()->GetObject();
    // For an unrotated listener at (10, 0, 0), the point (12, 0, 0) becomes (2, 0, 0).
    return glm::inverse(ears.Rotation()) * (point - ears.Position());
}

std::optional<unsigned> Audio::BufferOf(const SoundFile& file, bool mono) {
    // Mono and unmixed versions of a file are separate entries. The key is the address of the
    // SoundFile, not its path.
    const auto [entry, isNew] = files.try_emplace({&file, mono});
    LoadedFile& loaded = entry->second;
    if (isNew) {
        std::error_code unreadable;
        // If the size cannot be read, file_size returns the largest value, so the file counts as
        // large. Rendering to memory always decodes inline, so the result does not depend on the
        // timing of threads.
        const bool large = !inMemory && std::filesystem::file_size(file.file, unreadable) > largestInlineFile;
        loaded.decoding = std::async(large ? std::launch::async : std::launch::deferred, DecodeFile, file.file, mono);
    }
    // Once get() has been called the future is no longer valid and the buffer is final, so a
    // failure is reported once and stays 0.
    if (!loaded.decoding.valid())
        return loaded.buffer;
    // A deferred future answers "deferred" rather than "timeout", so small files pass on and are
    // decoded by get() below.
    if (loaded.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return std::nullopt;

    try {
        loaded.buffer = device->Upload(loaded.decoding.get());
    } catch (const std::exception& error) {
        Service<Resources>().Report(fmt::format("the sound \"{}\" cannot be played: {}", file.path, error.what()));
    }
    return loaded.buffer;
}

}  // namespace engine
