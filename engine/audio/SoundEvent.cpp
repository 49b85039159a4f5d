/*
 * Loads events from content data and works out, from an instance's parameters and its distance,
 * which layers sound and how loudly. Decode lets an event list its layers or write a single one
 * inline, then checks them, while CheckContent compares the group names with those the mixer has.
 * Applies, Gain and Attenuation only read the decoded event, so one event can serve many
 * instances, each with its own parameters.
 */
#include "engine/audio/SoundEvent.h"

#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"

namespace engine {
namespace {

/// An event as it is written: one with a single layer has that layer's keys beside its own.
struct EventSource : SoundLayer {
    void Fields(auto&& field) {
        field("layers", event.layers);
        field("groups", event.groups);
        field("volume", event.volume);
        field("range", event.range);
        field("fadeOut", event.fadeOut);
        SoundLayer::Fields(field);
    }

    SoundEvent& event;
};

float ValueOf(const SoundParameters& parameters, const std::string& name) {
    const auto found = parameters.find(name);
    return found == parameters.end() ? 0 : found->second;
}

// Below the first key and above the last, the nearest key's factor holds; no keys at all give the
// neutral 1. Keys 0→1 and 10→0.5 give 0.75 at 5.
float Interpolate(const std::map<float, float>& keys, float at) {
    const auto next = keys.upper_bound(at);
    if (next == keys.begin())
        return keys.empty() ? 1 : next->second;
    const auto last = std::prev(next);
    return next == keys.end() ? last->second
                              : Lerp(last->second, next->second, InverseLerp(last->first, next->first, at));
}

}  // namespace

REGISTER_ASSET(SoundEvent);

std::shared_ptr<SoundFile> SoundFile::LoadResource(Resources& resources, const std::string& path) {
    const auto file = resources.Locate(path, {".ogg", ".wav"});
    return file ? std::make_shared<SoundFile>(path, *file) : nullptr;
}

bool SoundLayer::Applies(const SoundParameters& parameters) const {
    // Both bounds are inclusive, and a layer without conditions applies every time.
    return std::ranges::all_of(when, [&](const auto& condition) {
        const float value = ValueOf(parameters, condition.first);
        return value >= condition.second.x && value <= condition.second.y;
    });
}

float SoundLayer::Gain(const SoundParameters& parameters) const {
    float result = gain;
    for (const auto& [name, keys] : gainBy)
        result *= Interpolate(keys, ValueOf(parameters, name));
    return result;
}

void SoundEvent::Decode(const DataNode& node) {
    EventSource source{{}, *this};
    DecodeFields(node, source, "type");
    // Copies only the SoundLayer part of the source, behind the layers that were listed.
    if (!source.files.empty())
        layers.push_back(source);
    if (layers.empty())
        node.Fail("an event needs `files` or `layers`");
    // Put as a negation so that NaN distances fail too.
    if (range && !(range->x > 0 && range->x < range->y))
        node["range"].Fail("expected two rising distances above 0");
    for (SoundLayer& layer : layers) {
        if (layer.pitch.x <= 0 || layer.pitch.y <= 0)
            node.Fail("a pitch must be above 0");
        std::erase(layer.files, nullptr);  // Each has been reported; the rest still plays.
    }
}

void SoundEvent::CheckContent() {
    for (const std::string& group : groups)
        if (!VolumeGroup::Find(group).IsValid())
            throw std::runtime_error(fmt::format("{} has no group \"{}\"", Audio::MixerPath, group));
}

float SoundEvent::Attenuation(float distance) const {
    if (!range)
        return 1;
    // Squaring makes the sound drop quickly at first: with a range of 10 to 30, a distance of 20
    // leaves 0.25, not 0.5.
    const float left = 1 - InverseLerp(range->x, range->y, distance);
    return left * left;
}

}  // namespace engine
