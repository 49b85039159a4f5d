#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Skeleton.h"
#include "engine/scene/Operation.h"

namespace engine {

/// A call by name that a clip makes at one moment.
struct ClipEvent {
    float time = 0;
    std::string name;
    OperationArgument argument;
};

/// A value over time, interpolated between keys and held beyond the first and the last.
template <class T>
struct Curve {
    std::vector<float> times;  ///< Ascending.
    std::vector<T> values;
    bool stepped = false;

    bool Empty() const { return times.empty(); }

    T At(float time) const {
        const std::size_t next = std::ranges::upper_bound(times, time) - times.begin();
        if (next == 0)
            return values.front();
        if (next == times.size() || stepped)
            return values[next - 1];
        const float share = (time - times[next - 1]) / (times[next] - times[next - 1]);
        if constexpr (std::is_same_v<T, Quat>)
            return glm::slerp(values[next - 1], values[next], share);
        else
            return glm::mix(values[next - 1], values[next], share);
    }
};

/// One movement of a skeleton, with the events along it.
struct Clip {
    struct Track {
        int target = 0;  ///< An index into the model's `animatedBones`.
        Curve<Vec3> position;
        Curve<Quat> rotation;
        Curve<Vec3> scale;

        /// Overwrites what the track has keys for.
        void Sample(float time, BonePose& pose) const {
            if (!position.Empty())
                pose.position = position.At(time);
            if (!rotation.Empty())
                pose.rotation = rotation.At(time);
            if (!scale.Empty())
                pose.scale = scale.At(time);
        }
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    /// The travel of the bone "Root" in a clip that moves its object; it is then left out of `tracks`.
    Curve<Vec3> rootMotion;
    std::vector<ClipEvent> events;  ///< Their times are in seconds, none past the end.
};

}  // namespace engine
