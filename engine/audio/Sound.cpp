/*
 * Carries an instance from its start to its end. Start only chooses the voices; a later Update
 * launches them once all their files are decoded, and from then on drops ended voices and sets the
 * gain and direction of the rest each frame. Stopping either drops the voices at once or lets
 * Update count a fade down first. Without a device the same steps run with voices whose handle is
 * 0.
 */
#include "engine/audio/Sound.h"

#include "engine/audio/Audio.h"

namespace engine {

Sound::Sound(Audio& audio, EventReference event, const Referent* owner) : event(std::move(event)), audio(audio) {
    // The owner's lifetime is kept rather than a pointer, so that its end can be noticed later.
    if (owner)
        this->owner = owner->GetLifetime();
}

Sound::~Sound() {
    Stop(StopMode::Immediate);
}

void Sound::Start() {
    // A restart drops the old voices and any fade that is still running.
    Stop(StopMode::Immediate);
    for (const SoundLayer& layer : event->layers)
        if (!layer.files.empty() && layer.Applies(parameters))
            voices.push_back({&layer, layer.files[audio.random.Range(0, int(layer.files.size()))].get()});
    audio.Started.Raise(*event, parameters);
}

void Sound::Stop(StopMode mode) {
    // Before the launch nothing can be heard, so there is nothing to fade and the voices go at
    // once.
    if (mode == StopMode::AllowFadeOut && event->fadeOut > 0 && launched) {
        // A second Stop keeps the fade that is running instead of beginning it anew.
        fadeLeft = fadeLeft.value_or(event->fadeOut);
        return;
    }
    DropVoices([](const Voice&, SoundDevice*) { return true; });
    fadeLeft.reset();
    launched = false;
}

// The device passed to the predicate may be null, so it must look at the voice's handle first.
void Sound::DropVoices(bool (*matches)(const Voice&, SoundDevice*)) {
    std::erase_if(voices, [&](const Voice& voice) {
        if (!matches(voice, audio.device.get()))
            return false;
        if (voice.handle)
            audio.device->Release(voice.handle);
        return true;
    });
}

void Sound::Update(float seconds) {
    // This comes first because it may stop the sound or begin its fade.
    FollowObjects();
    if (!IsPlaying())
        return;
    if (fadeLeft) {
        *fadeLeft -= seconds;
        if (*fadeLeft <= 0)
            return Stop(StopMode::Immediate);
    }

    // Voices begin here, not in Start, so that a volume set just after the start holds from the first sample.
    if (!launched)
        Launch();
    // Files are still being decoded; the voices stay and the next Update tries again.
    if (!launched)
        return;
    // A voice without a handle counts as ended unless it loops, so without a device a one-shot is
    // over in its first update, while a loop lasts until it is stopped.
    DropVoices([](const Voice& voice, SoundDevice* device) {
        return !voice.layer->loop && (!voice.handle || device->HasEnded(voice.handle));
    });
    Mix();
}

void Sound::FollowObjects() {
    // Once the followed object is gone, the sound stays at its last position.
    if (followed && *followed && IsPlaying())
        position = (*followed)->Position();
    const bool ownerGone = owner && !owner->IsAlive();
    released = released || ownerGone;
    // Nobody is left to stop such a loop.
    if (released && (ownerGone || (followed && !*followed)) &&
        std::ranges::any_of(voices, [](const Voice& voice) { return voice.layer->loop; }))
        Stop(StopMode::AllowFadeOut);
}

// The layers of an event start together, so all wait for the last to be decoded.
void Sound::Launch() {
    if (!audio.device) {
        launched = true;
        return;
    }
    // Sounds with a range are mixed to mono, because the device places only mono voices.
    const bool placed = event->range.has_value();
    const bool inEarshot = event->Attenuation(Length(audio.ToListener(position))) > 0;
    // One-shots out of earshot are given up for good; loops stay, as the listener may come nearer.
    std::erase_if(voices, [&](const Voice& voice) { return !inEarshot && !voice.layer->loop; });
    // Counting asks for every file, so all begin decoding now; any_of would stop at the first that
    // is not ready.
    if (std::ranges::count_if(voices, [&](const Voice& voice) { return !audio.BufferOf(*voice.file, placed); }) > 0)
        return;

    launched = true;
    std::vector<SoundDevice::Voice> starting;
    for (Voice& voice : voices) {
        const float pitch = audio.random.Range(voice.layer->pitch.x, voice.layer->pitch.y);
        if (const auto buffer = audio.BufferOf(*voice.file, placed); buffer && *buffer)
            voice.handle = audio.device->Acquire(*buffer, pitch, voice.layer->loop);
        if (voice.handle)
            starting.push_back(voice.handle);
    }
    // Gain and direction must be set before Play, or the first samples would sound with the
    // defaults.
    Mix();
    audio.device->Play(starting);
}

void Sound::Mix() {
    if (!audio.device)
        return;
    // The fade is linear: with a fade-out of 2 seconds and 0.5 left, the factor is 0.25. A fade
    // exists only when fadeOut is above 0, so the division holds.
    float gain = event->volume * volume * (fadeLeft ? *fadeLeft / event->fadeOut : 1);
    // A group that the mixer does not list leaves the gain unchanged.
    for (const std::string& group : event->groups)
        if (const auto found = audio.groups.find(group); found != audio.groups.end())
            gain *= found->second;

    Vec3 direction = Axis::Forward;
    if (const std::optional<Vec2> range = event->range) {
        direction = audio.ToListener(position);
        gain *= event->Attenuation(Length(direction));
        // What is very near is pulled to the front, or one's own footsteps would leap from ear to ear.
        direction.z += std::max(range->x - Length(direction), 0.0f);
    }
    for (const Voice& voice : voices)
        if (voice.handle)
            audio.device->Adjust(voice.handle, gain * voice.layer->Gain(parameters), direction);
}

}  // namespace engine
