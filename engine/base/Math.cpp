/*
 * Scalar, vector and rotation helpers, with angles in degrees and Y as the vertical axis.
 * Degenerate input mostly has a defined answer: Normalized gives zero for a vector that is too
 * short, and other functions here test for that or rely on it. The damping functions keep their
 * state in the caller's velocity, which must be passed back on the next call.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr float Tiny = 1e-5f;

int Saturate(float whole) {
    using Limits = std::numeric_limits<int>;
    // Clamps as a double, since a float cannot hold 2147483647 and would round it up to a value
    // that overflows the cast. NaN would pass the clamp, so it is handled first.
    return std::isnan(whole) ? 0 : static_cast<int>(std::clamp<double>(whole, Limits::min(), Limits::max()));
}

}  // namespace

int RoundToInt(float value) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return Saturate(std::nearbyint(value));
}

int FloorToInt(float value) {
    return Saturate(std::floor(value));
}

int CeilToInt(float value) {
    return Saturate(std::ceil(value));
}

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float Repeat(float value, float length) {
    // Repeat(-30, 360) takes away -1 turns and gives 330. The clamp catches rounding errors, so
    // the result can equal the length, which must be positive.
    return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + std::copysign(1.0f, to - from) * maxStep;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    return Distance(from, to) <= maxStep ? to : from + Normalized(to - from) * maxStep;
}

// Solves a critically damped spring exactly for the step, so a long delta stays stable. From 0 to
// 10 at rest, with smoothTime 1 and delta 0.5, stiffness is 2, push -10 and decay 0.368: the
// result is 2.64 and the velocity 7.36.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float delta) {
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * delta);
    const float offset = from - to;
    const float push = (velocity + stiffness * offset) * delta;
    velocity = (velocity - stiffness * push) * decay;
    const float remaining = (offset + push) * decay;
    // A changed sign means that the step passed the target, so it stops there.
    if (remaining * offset >= 0)
        return to + remaining;
    velocity = 0;
    return to;
}

float SmoothDampAngle(float from, float to, float& velocity, float smoothTime, float delta) {
    // Aims at the nearest equal angle: from 350 to 10 it heads for 370, so results can leave 0 to
    // 360.
    return SmoothDamp(from, from + DeltaAngle(from, to), velocity, smoothTime, delta);
}

Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float delta) {
    for (int axis = 0; axis < 3; ++axis)
        from[axis] = SmoothDamp(from[axis], to[axis], velocity[axis], smoothTime, delta);
    return from;
}

float Length(Vec2 vector) {
    return glm::length(vector);
}

float Length(Vec3 vector) {
    return glm::length(vector);
}

float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

float DistanceSquared(Vec3 a, Vec3 b) {
    return glm::dot(a - b, a - b);
}

Vec2 Normalized(Vec2 vector) {
    const float length = Length(vector);
    return length > Tiny ? vector / length : Vec2{};
}

Vec3 Normalized(Vec3 vector) {
    const float length = Length(vector);
    return length > Tiny ? vector / length : Vec3{};
}

Vec3 Flattened(Vec3 vector) {
    return {vector.x, 0, vector.z};
}

Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal) {
    normal = Normalized(normal);
    return vector - normal * glm::dot(vector, normal);
}

float Angle(Vec3 a, Vec3 b) {
    // Needs no unit vectors and stays accurate near 0 and 180 degrees, where an arc cosine does
    // not.
    return std::atan2(Length(glm::cross(a, b)), glm::dot(a, b)) * RadiansToDegrees;
}

float Yaw(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * RadiansToDegrees;
}

bool IsFinite(Vec3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * DegreesToRadians, Normalized(axis));
}

Quat FromEuler(Vec3 degrees) {
    // The rightmost turn applies first: roll, then pitch, then yaw. ToEuler relies on this order.
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Vec3 ToEuler(Quat rotation) {
    const Vec3 right = rotation * Axis::Right;
    const Vec3 up = rotation * Axis::Up;
    const Vec3 forward = rotation * Axis::Forward;
    const float level = Length(Flattened(forward));
    const float pitch = std::atan2(-forward.y, level) * RadiansToDegrees;
    // Looking straight up or down, yaw and roll are the same turn.
    const bool vertical = level < 1e-4f;
    // A vertical view has no heading of its own, so the right vector supplies it; unturned, that
    // has a yaw of 90.
    const float yaw = vertical ? Yaw(right) - 90 : Yaw(forward);
    const float roll = vertical ? 0 : std::atan2(right.y, up.y) * RadiansToDegrees;
    // Keeps noise just below zero from becoming almost 360.
    const auto wrap = [](float angle) { return std::abs(angle) < 1e-4f ? 0 : Repeat(angle, 360); };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3{})
        return {};
    Vec3 right = Normalized(glm::cross(up, forward));
    // Here `up` was zero or parallel to the view. World up replaces it, unless the view is itself
    // close to vertical; looking straight down, the forward axis then serves as up.
    if (right == Vec3{})
        right = Normalized(glm::cross(std::abs(forward.y) > 0.9f ? -forward.y * Axis::Forward : Axis::Up, forward));
    // The columns are right, up and forward. Up is computed anew, so the given one need not be
    // perpendicular.
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

float Angle(Quat a, Quat b) {
    const Quat turn = glm::conjugate(a) * b;
    // A quaternion and its negative are the same rotation; the absolute value picks the shorter
    // turn, at most 180 degrees.
    return 2 * std::atan2(Length(Vec3{turn.x, turn.y, turn.z}), std::abs(turn.w)) * RadiansToDegrees;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and 30 allowed, t is a third. Equal rotations return before the
    // division.
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

Mat4 PoseMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 matrix = glm::mat4_cast(rotation);
    // Scaling the columns makes the scale act before the rotation, along the object's own axes.
    for (int axis = 0; axis < 3; ++axis)
        matrix[axis] *= scale[axis];
    matrix[3] = Vec4(position, 1);
    return matrix;
}

}  // namespace engine
