#pragma once

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Y is up, +Z forward, +X right. Angles are in degrees; a positive yaw turns from +Z towards +X.
// Vectors start as zero and rotations as the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Forward{0, 0, 1};
}  // namespace Axis

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegreesToRadians = Pi / 180;
inline constexpr float RadiansToDegrees = 180 / Pi;

/// Halves go to the even neighbour. All three saturate, and give 0 for a NaN.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

inline float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

/// `t` is clamped to 0..1.
template <class T>
T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * Clamp01(t);
}

float InverseLerp(float from, float to, float value);
/// Wraps into 0..length.
float Repeat(float value, float length);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);

/// A critically damped approach that takes about `smoothTime`. `velocity` carries its state.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float delta);
float SmoothDampAngle(float from, float to, float& velocity, float smoothTime, float delta);
Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float delta);

float Length(Vec2 vector);
float Length(Vec3 vector);
float Distance(Vec3 a, Vec3 b);
float DistanceSquared(Vec3 a, Vec3 b);
/// A vector too short to have a direction gives zero.
Vec2 Normalized(Vec2 vector);
Vec3 Normalized(Vec3 vector);
/// The vector without its height.
Vec3 Flattened(Vec3 vector);
Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal);
float Angle(Vec3 a, Vec3 b);
/// The heading of a direction.
float Yaw(Vec3 direction);
bool IsFinite(Vec3 vector);

/// Rolls about Z, then pitches about X, then yaws about Y.
Quat FromEuler(Vec3 degrees);
inline Quat FromEuler(float pitch, float yaw, float roll) {
    return FromEuler({pitch, yaw, roll});
}
/// Each angle in 0..360.
Vec3 ToEuler(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation whose +Z is `forward`; the identity for a zero vector.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);
/// `t` is clamped to 0..1.
Quat Slerp(Quat from, Quat to, float t);
float Angle(Quat a, Quat b);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Scales, then turns, then moves: a pose as one matrix.
Mat4 PoseMatrix(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace engine
