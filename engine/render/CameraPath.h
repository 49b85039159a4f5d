#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// A smooth curve through waypoints in its object's space, for something to slide along.
class CameraPath : public Component {
public:
    /// How a position on the path is counted.
    enum class Units {
        PathUnits,   ///< 0 at the first waypoint, 1 at the second, and so on.
        Distance,    ///< Metres from the start.
        Normalized,  ///< From 0 to 1 by distance.
    };

    std::vector<Vec3> waypoints;
    bool looped = false;
    FIELDS(waypoints, looped)

    float Length() const;
    /// Wraps a position on a looped path, and clamps it on an open one.
    float Standardize(float position, Units units) const;
    Vec3 PositionAt(float position, Units units = Units::PathUnits) const;
    /// Looks along the path.
    Quat OrientationAt(float position, Units units = Units::PathUnits) const;
    /// The position nearest a point of the world, in path units.
    float FindClosest(Vec3 point, int stepsPerSegment = 10) const;

private:
    /// The points at each step of `FindClosest`, in the world, kept while the path, its steps and its object's place
    /// are what they were: something follows the nearest point of a still path in every frame.
    struct Steps {
        std::vector<Vec3> waypoints;
        bool looped = false;
        int stepsPerSegment = 0;
        Mat4 world{0};
        std::vector<Vec3> points;
    };
    mutable Steps steps;

    const std::vector<Vec3>& StepPoints(int stepsPerSegment) const;
    int SegmentCount() const;
    float EndIn(Units units) const;
    float ToPathUnits(float position, Units units) const;
    Vec3 Evaluate(float pathUnits) const;
};

}  // namespace engine
