/*
 * Passes the calls on a handle to the Sound that the Audio service made for it, and drops them
 * once that sound is gone or released. Volume groups work alike, but look their path up in the
 * service on each call.
 */
#include "engine/audio/SoundInstance.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Sound.h"

namespace engine {
namespace {

constexpr float loudest = 4;

// NaN fails the comparison and so becomes 0, as negative values do; 10 becomes 4.
float SafeVolume(float volume) {
    return volume > 0 ? std::min(volume, loudest) : 0;
}

}  // namespace

SoundInstance SoundInstance::Create(const EventReference& event, const Referent* owner) {
    SoundInstance instance;
    if (event)
        instance.sound = Service<Audio>().Add(event, owner);
    return instance;
}

// The released flag lies in the shared Sound, so releasing one copy of a handle ends them all.
Sound* SoundInstance::Get() const {
    return sound && !sound->released ? sound.Get() : nullptr;
}

bool SoundInstance::IsValid() const {
    return Get() != nullptr;
}

bool SoundInstance::IsPlaying() const {
    return IsValid() && sound->IsPlaying();
}

void SoundInstance::Start() const {
    if (IsValid())
        sound->Start();
}

void SoundInstance::Stop(StopMode mode) const {
    if (IsValid())
        sound->Stop(mode);
}

void SoundInstance::Release() const {
    if (IsValid())
        sound->released = true;
}

void SoundInstance::AttachTo(Object& object) const {
    if (!IsValid())
        return;
    sound->followed = object;
    sound->position = object.Position();
}

void SoundInstance::SetPosition(Vec3 position) const {
    if (!IsValid())
        return;
    // Without this the sound would still be tied to the object it followed.
    sound->followed.reset();
    sound->position = position;
}

void SoundInstance::SetParameter(const std::string& name, float value) const {
    // An infinite or NaN value is dropped, and the parameter keeps what it had.
    if (IsValid() && std::isfinite(value))
        sound->parameters[name] = value;
}

void SoundInstance::SetVolume(float volume) const {
    if (IsValid())
        sound->volume = SafeVolume(volume);
}

float SoundInstance::Volume() const {
    return IsValid() ? sound->volume : 0;
}

void PlayOneShot(const EventReference& event, Vec3 position) {
    const SoundInstance instance = SoundInstance::Create(event);
    instance.SetPosition(position);
    instance.Start();
    // Comes last, because a released instance ignores every call.
    instance.Release();
}

VolumeGroup VolumeGroup::Find(const std::string& path) {
    VolumeGroup group;
    group.path = path;
    return group;
}

bool VolumeGroup::IsValid() const {
    return Service<Audio>().groups.contains(path);
}

void VolumeGroup::SetVolume(float volume) const {
    // The check comes first because indexing would add a missing path to the groups and make it
    // valid.
    if (IsValid())
        Service<Audio>().groups[path] = SafeVolume(volume);
}

float VolumeGroup::Volume() const {
    return IsValid() ? Service<Audio>().groups[path] : 0;
}

}  // namespace engine
