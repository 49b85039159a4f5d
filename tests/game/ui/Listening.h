#pragma once

#include <algorithm>
#include <numeric>
#include <span>

#include "engine/audio/Audio.h"
#include "game/core/Engine.h"

/// Notes the events that the current application starts, as "Folder/Name" followed by " parameter=value" for each.
class Listening : public Referent {
public:
    Listening() {
        Service<Audio>().Started.Add(this, [this](const SoundEvent& event, const SoundParameters& parameters) {
            std::string line = event.AssetPath().substr(std::string_view("Sound/").size());
            for (const auto& [name, value] : parameters)
                line += fmt::format(" {}={}", name, value);
            heard.push_back(line);
        });
    }

    /// Those since the last call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

private:
    std::vector<std::string> heard;
};

inline float GroupVolume(const std::string& group) {
    return VolumeGroup::Find("vca:/" + group).Volume();
}

inline float RootMeanSquare(std::span<const float> samples) {
    return std::sqrt(std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0f) / samples.size());
}
