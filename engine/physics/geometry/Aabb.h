#pragma once

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>

namespace engine::geometry {

/// Collision is worked out in doubles: a kilometre from the origin, a float is too coarse for a
/// push of four millimetres against a gap of one.
using DVec3 = glm::dvec3;

/// A box along the axes.
struct Aabb {
    DVec3 min{0};
    DVec3 max{0};

    static Aabb Around(DVec3 center, DVec3 half) { return {center - half, center + half}; }

    DVec3 Center() const { return (min + max) * 0.5; }
    DVec3 Half() const { return (max - min) * 0.5; }
    Aabb Grown(DVec3 by) const { return {min - by, max + by}; }
    Aabb Grown(double by) const { return Grown(DVec3(by)); }
    Aabb Moved(DVec3 by) const { return {min + by, max + by}; }
    Aabb Joined(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }

    bool Touches(const Aabb& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }

    /// Whether `Passage` finds fractions, for a search that asks it of many boxes.
    [[gnu::always_inline]] bool IsPassed(const Aabb& mover, DVec3 motion) const {
        double enter = 0, leave = 1;
        return Pass(mover, motion, enter, leave);
    }

    /// The fractions of `motion` between which `mover` touches this box.
    std::optional<std::pair<double, double>> Passage(const Aabb& mover, DVec3 motion) const {
        double enter = 0, leave = 1;
        if (!Pass(mover, motion, enter, leave))
            return std::nullopt;
        return std::pair{enter, leave};
    }

private:
    [[gnu::always_inline]] bool Pass(const Aabb& mover, DVec3 motion, double& enter, double& leave) const {
        for (int axis = 0; axis < 3; ++axis) {
            const double low = min[axis] - mover.max[axis];
            const double high = max[axis] - mover.min[axis];
            if (motion[axis] == 0) {
                if (low > 0 || high < 0)
                    return false;
                continue;
            }
            const double first = low / motion[axis];
            const double second = high / motion[axis];
            enter = std::max(enter, std::min(first, second));
            leave = std::min(leave, std::max(first, second));
        }
        return !(enter > leave);
    }
};

}  // namespace engine::geometry
