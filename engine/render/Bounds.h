#pragma once

#include <array>
#include <limits>

#include "engine/base/Math.h"

namespace engine {

/// A box along the axes, which starts empty and grows around what is added.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }

    void Add(Vec3 point, float radius = 0);
    /// The box around this one once it is transformed.
    Bounds Transformed(const Mat4& transform) const;
    /// Zero inside.
    float DistanceTo(Vec3 point) const;
};

/// The volume that a view shows. Its tests may accept what is just outside, never the reverse.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    bool Touches(const Bounds& bounds) const;
    bool Touches(Vec3 center, float radius) const;
    /// The same planes to the bit.
    bool operator==(const Frustum& other) const = default;

private:
    std::array<Vec4, 6> planes{};
};

}  // namespace engine
