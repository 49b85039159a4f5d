#pragma once

#include <algorithm>
#include <cmath>
#include <glm/ext/scalar_constants.hpp>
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

/// The turn from one key of a rotation to the next, worked out once, since every figure in every frame would
/// otherwise measure the same angle again for each of its bones.
struct Arc {
    Quat toward;  ///< The next key, on the near side of the sphere.
    float angle = 0;
    float sinAngle = 0;
    bool straight = true;  ///< So close that the two are mixed, not turned between.

    /// The same as `glm::slerp(from, next, share)`, to the bit.
    Quat At(const Quat& from, float share) const {
        if (straight)
            return {glm::mix(from.w, toward.w, share), glm::mix(from.x, toward.x, share),
                    glm::mix(from.y, toward.y, share), glm::mix(from.z, toward.z, share)};
        return (std::sin((1.0f - share) * angle) * from + std::sin(share * angle) * toward) / sinAngle;
    }

    static Arc Between(const Quat& from, const Quat& next) {
        float cosAngle = glm::dot(from, next);
        Arc arc{.toward = cosAngle < 0 ? -next : next};
        cosAngle = std::abs(cosAngle);
        arc.straight = cosAngle > 1.0f - glm::epsilon<float>();
        if (!arc.straight) {
            arc.angle = std::acos(cosAngle);
            arc.sinAngle = std::sin(arc.angle);
        }
        return arc;
    }
};

/// A value over time, interpolated between keys and held beyond the first and the last.
template <class T>
struct Curve {
    std::vector<float> times;  ///< Ascending.
    std::vector<T> values;
    bool stepped = false;
    /// For a rotation, the turn between each key and the next once `Prepare` has run; without them each is
    /// worked out as it is met.
    std::vector<Arc> arcs;

    bool Empty() const { return times.empty(); }

    void Prepare() {
        if constexpr (std::is_same_v<T, Quat>) {
            arcs.clear();
            for (std::size_t key = 1; key < values.size(); ++key)
                arcs.push_back(Arc::Between(values[key - 1], values[key]));
        }
    }

    T At(float time) const {
        const std::size_t next = std::ranges::upper_bound(times, time) - times.begin();
        if (next == 0)
            return values.front();
        if (next == times.size() || stepped)
            return values[next - 1];
        const float share = (time - times[next - 1]) / (times[next] - times[next - 1]);
        if constexpr (std::is_same_v<T, Quat>)
            return arcs.size() + 1 == values.size() ? arcs[next - 1].At(values[next - 1], share)
                                                    : glm::slerp(values[next - 1], values[next], share);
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
