#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Decode.h"
#include "engine/content/Asset.h"

namespace engine {

class Resources;

/// Where an .ogg or .wav file lies. It is not read until a device is to play it.
struct SoundFile {
    static std::shared_ptr<SoundFile> LoadResource(Resources& resources, const std::string& path);

    std::string path;
    std::filesystem::path file;
};

/// The named numbers of one instance; one that was never set is 0.
using SoundParameters = std::map<std::string, float, std::less<>>;

/// One voice of an event: which files it picks from, and when and how loudly it sounds.
struct SoundLayer {
    bool Applies(const SoundParameters& parameters) const;
    float Gain(const SoundParameters& parameters) const;

    std::vector<std::shared_ptr<const SoundFile>> files;  ///< Each start picks one at random.
    bool loop = false;
    float gain = 1;
    Vec2 pitch{1};  ///< Each start picks a value between the two.
    /// It sounds only if, at the start, each of these parameters has this value or lies between these two.
    std::map<std::string, Vec2> when;
    /// For each parameter, keys from its value to a factor of the gain, followed while it plays.
    std::map<std::string, std::map<float, float>> gainBy;

    FIELDS(files, loop, gain, pitch, when, gainBy)
};

/// Something that can be heard, as game code names it. docs/content.md gives the format.
class SoundEvent : public Asset {
public:
    void Decode(const DataNode& node);
    void CheckContent() override;

    /// The share of its volume that is left at a distance from the listener.
    float Attenuation(float distance) const;

    std::vector<SoundLayer> layers;
    std::vector<std::string> groups;  ///< The volume of each of them scales it.
    float volume = 1;
    /// Full volume up to the first distance, silence from the second. Without it the event has no place.
    std::optional<Vec2> range;
    float fadeOut = 0;  ///< Seconds that a fading stop takes.
};

/// How game code holds an event; in content it is the event's resource path.
using EventReference = std::shared_ptr<const SoundEvent>;

}  // namespace engine
