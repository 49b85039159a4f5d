/*
 * Evaluates a smooth curve through waypoints and measures along it. Public positions come in three
 * units and pass through ToPathUnits, which walks short chords to turn a length into path units;
 * Evaluate then finds the segment and blends its four surrounding waypoints. FindClosest instead
 * searches straight steps between points that StepPoints caches in world space.
 */
#include "engine/render/CameraPath.h"

#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(CameraPath);

namespace {

/// Lengths are measured along this many chords a segment.
constexpr int chords = 16;
constexpr float chord = 1.0f / chords;

}  // namespace

float CameraPath::Length() const {
    float length = 0;
    for (int step = 0; step < SegmentCount() * chords; ++step)
        length += Distance(Evaluate(step * chord), Evaluate((step + 1) * chord));
    return length;
}

float CameraPath::Standardize(float position, Units units) const {
    const float end = EndIn(units);
    // A loop with fewer than two waypoints ends at 0 in path units, and wrapping needs a length
    // above 0, so it is clamped instead. Evaluate calls this in path units, whose end needs no
    // Length, so the two do not recurse.
    return looped && end > 0 ? Repeat(position, end) : std::clamp(position, 0.0f, end);
}

Vec3 CameraPath::PositionAt(float position, Units units) const {
    return Evaluate(ToPathUnits(position, units));
}

Quat CameraPath::OrientationAt(float position, Units units) const {
    const float at = ToPathUnits(position, units);
    // At the end of an open path one of the two samples is clamped, so the direction comes from
    // the other side alone.
    return LookRotation(Evaluate(at + 0.01f) - Evaluate(at - 0.01f));
}

float CameraPath::FindClosest(Vec3 point, int stepsPerSegment) const {
    stepsPerSegment = std::max(stepsPerSegment, 1);
    const float stride = 1.0f / static_cast<float>(stepsPerSegment);
    const std::vector<Vec3>& points = StepPoints(stepsPerSegment);
    float closest = 0;
    float least = std::numeric_limits<float>::max();
    for (std::size_t step = 0; step + 1 < points.size(); ++step) {
        const Vec3 from = points[step], to = points[step + 1];
        const float share = Clamp01(glm::dot(point - from, to - from) / DistanceSquared(from, to));
        if (const float gap = DistanceSquared(point, Lerp(from, to, share)); gap < least) {
            least = gap;
            // With 10 steps a segment, half way along step 12 is (12 + 0.5) * 0.1 = 1.25. On a tie
            // the earlier step stays.
            closest = (static_cast<float>(step) + share) * stride;
        }
    }
    return closest;
}

const std::vector<Vec3>& CameraPath::StepPoints(int stepsPerSegment) const {
    const Mat4& world = GetObject().WorldMatrix();
    // Everything that Evaluate reads is part of this key; a new input to the curve must be added
    // here, or stale points are returned.
    if (steps.stepsPerSegment == stepsPerSegment && steps.looped == looped && steps.world == world &&
        steps.waypoints == waypoints)
        return steps.points;
    steps = {waypoints, looped, stepsPerSegment, world, {}};
    const float stride = 1.0f / static_cast<float>(stepsPerSegment);
    const int count = SegmentCount() * stepsPerSegment;
    steps.points.reserve(static_cast<std::size_t>(count) + 1);
    for (int step = 0; step <= count; ++step)
        steps.points.push_back(Evaluate(static_cast<float>(step) * stride));
    return steps.points;
}

int CameraPath::SegmentCount() const {
    const int count = static_cast<int>(waypoints.size());
    return count < 2 ? 0 : looped ? count : count - 1;
}

float CameraPath::EndIn(Units units) const {
    return units == Units::PathUnits ? static_cast<float>(SegmentCount()) : units == Units::Distance ? Length() : 1;
}

float CameraPath::ToPathUnits(float position, Units units) const {
    position = Standardize(position, units);
    if (units == Units::PathUnits)
        return position;

    float left = units == Units::Normalized ? position * Length() : position;
    for (int step = 0; step < SegmentCount() * chords; ++step) {
        const float length = Distance(Evaluate(step * chord), Evaluate((step + 1) * chord));
        // If the first chords are 2 and 4 long, a distance of 3 leaves 1 in the second: (1 + 1 /
        // 4) / 16 = 0.078. The strict comparison passes over chords of no length, so none is
        // divided by.
        if (left < length)
            return (step + left / length) * chord;
        left -= length;
    }
    return static_cast<float>(SegmentCount());
}

Vec3 CameraPath::Evaluate(float pathUnits) const {
    if (waypoints.empty())
        return Position();

    pathUnits = Standardize(pathUnits, Units::PathUnits);
    const int count = static_cast<int>(waypoints.size());
    const int segment = FloorToInt(pathUnits);
    // Adding count keeps the index from going negative: before waypoint 0 of 4 in a loop comes (0
    // - 1 + 4) % 4 = 3. An open path repeats its end waypoints.
    const auto point = [&](int offset) {
        return waypoints[looped ? (segment + offset + count) % count : std::clamp(segment + offset, 0, count - 1)];
    };
    // Catmull-Rom, in Bezier form.
    const float t = pathUnits - static_cast<float>(segment);
    const float u = 1 - t;
    // The slope at a waypoint is half the way between its neighbours, and a Bezier handle is a
    // third of that, hence the 6.
    const Vec3 leaving = point(0) + (point(1) - point(-1)) / 6.0f;
    const Vec3 arriving = point(1) - (point(2) - point(0)) / 6.0f;
    return GetObject().TransformPoint(point(0) * (u * u * u) + leaving * (3 * u * u * t) + arriving * (3 * u * t * t) +
                                      point(1) * (t * t * t));
}

}  // namespace engine
