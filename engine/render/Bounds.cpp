/*
 * Grows and transforms axis-aligned boxes, and tests boxes and spheres against the six planes of a
 * view. The constructor points each plane inward with a unit normal, so both tests compare true
 * distances.
 */
#include "engine/render/Bounds.h"

#include <algorithm>

namespace engine {

void Bounds::Add(Vec3 point, float radius) {
    min = glm::min(min, point - radius);
    max = glm::max(max, point + radius);
}

Bounds Bounds::Transformed(const Mat4& transform) const {
    const Vec3 center = transform * Vec4(Center(), 1);
    // Absolute axis shares keep every corner covered: turned 45 degrees about Y, half-sizes of 1
    // reach 1.41 along X and Z.
    Vec3 reach{0};
    for (int axis = 0; axis < 3; ++axis)
        reach += glm::abs(Vec3(transform[axis])) * Extents()[axis];
    return {center - reach, center + reach};
}

float Bounds::DistanceTo(Vec3 point) const {
    return glm::distance(point, glm::clamp(point, min, max));
}

Frustum::Frustum(const Mat4& viewProjection) {
    const Mat4 rows = glm::transpose(viewProjection);
    for (int side = 0; side < 6; ++side) {
        // From -w <= x <= w, side 0 is w + x >= 0 and side 1 is w - x >= 0; y and z follow.
        const Vec4 plane = side % 2 == 0 ? rows[3] + rows[side / 2] : rows[3] - rows[side / 2];
        planes[side] = plane / glm::length(Vec3(plane));
    }
}

bool Frustum::Touches(const Bounds& bounds) const {
    const Vec4 center(bounds.Center(), 1);
    const Vec3 extents = bounds.Extents();
    return std::ranges::all_of(planes, [&](const Vec4& plane) {
        return glm::dot(plane, center) >= -glm::dot(glm::abs(Vec3(plane)), extents);
    });
}

bool Frustum::Touches(Vec3 center, float radius) const {
    return std::ranges::all_of(planes, [&](const Vec4& plane) {
        return plane.x * center.x + plane.y * center.y + plane.z * center.z + plane.w >= -radius;
    });
}

}  // namespace engine
