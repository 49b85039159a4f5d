#include "engine/netcode/motion/MotionSample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/netcode/wire/WireReader.h"
#include "engine/netcode/wire/WireWriter.h"

namespace engine {
namespace {

constexpr float stepsPerMetre = 256;
constexpr int32_t maxSteps = (1 << 23) - 1;
constexpr float yawStepsPerRadian = 32768 / std::numbers::pi_v<float>;
// The three smaller components of a unit quaternion lie within 1/sqrt(2); each gets ten bits.
constexpr int32_t maxPart = 511;
constexpr float partScale = maxPart * std::numbers::sqrt2_v<float>;

constexpr uint8_t restingFlag = 1;
constexpr uint8_t uprightFlag = 2;

int32_t Quantise(float value, int32_t limit) {
    const auto bound = static_cast<float>(limit);
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::lround(std::clamp(value, -bound, bound)));
}

uint32_t PackSmallestThree(const Quat& rotation) {
    const std::array parts{rotation.x, rotation.y, rotation.z, rotation.w};
    const auto largest = std::ranges::max_element(parts, {}, [](float part) { return std::abs(part); });
    const float sign = *largest < 0 ? -1.0f : 1.0f;
    auto bits = static_cast<uint32_t>(largest - parts.begin());
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        if (part != largest)
            bits = bits << 10 | static_cast<uint32_t>(Quantise(*part * sign * partScale, maxPart) + maxPart);
    }
    return bits;
}

Quat UnpackSmallestThree(uint32_t bits) {
    const size_t largest = bits >> 30;
    std::array<float, 4> parts{};
    float remainder = 1;
    for (size_t i = parts.size(); i-- > 0;) {
        if (i == largest)
            continue;
        parts[i] = static_cast<float>(static_cast<int32_t>(bits & 0x3FF) - maxPart) / partScale;
        remainder -= parts[i] * parts[i];
        bits >>= 10;
    }
    parts[largest] = std::sqrt(std::max(remainder, 0.0f));
    return glm::normalize(Quat(parts[3], parts[0], parts[1], parts[2]));
}

}  // namespace

PackedPose PackedPose::Of(const Vec3& position, const Quat& rotation) {
    PackedPose pose;
    pose.steps = {Quantise(position.x * stepsPerMetre, maxSteps), Quantise(position.y * stepsPerMetre, maxSteps),
                  Quantise(position.z * stepsPerMetre, maxSteps)};
    pose.upright = std::abs(rotation.x) + std::abs(rotation.z) < 1e-3f;
    pose.turn = pose.upright
                    ? static_cast<uint16_t>(Quantise(2 * std::atan2(rotation.y, rotation.w) * yawStepsPerRadian, 65536))
                    : PackSmallestThree(rotation);
    return pose;
}

Vec3 PackedPose::Position() const {
    return Vec3(steps[0], steps[1], steps[2]) / stepsPerMetre;
}

Quat PackedPose::Rotation() const {
    if (!upright)
        return UnpackSmallestThree(turn);
    const float half = static_cast<float>(turn) / yawStepsPerRadian / 2;
    return {std::cos(half), 0, std::sin(half), 0};
}

void MotionSample::WriteWire(WireWriter& writer) const {
    writer.WriteByte(
        static_cast<uint8_t>(teleports << 2 | (pose.upright ? uprightFlag : 0) | (resting ? restingFlag : 0)));
    writer.WriteUInt16(time);
    for (const int32_t step : pose.steps) {
        writer.WriteByte(static_cast<uint8_t>(step));
        writer.WriteUInt16(static_cast<uint16_t>(step >> 8));
    }
    if (pose.upright)
        writer.WriteUInt16(static_cast<uint16_t>(pose.turn));
    else
        writer.WriteUInt32(pose.turn);
}

void MotionSample::ReadWire(WireReader& reader) {
    const uint8_t flags = reader.ReadByte();
    teleports = flags >> 2;
    resting = (flags & restingFlag) != 0;
    pose.upright = (flags & uprightFlag) != 0;
    time = reader.ReadUInt16();
    for (int32_t& step : pose.steps) {
        step = reader.ReadByte();
        step += static_cast<int16_t>(reader.ReadUInt16()) * 256;
    }
    pose.turn = pose.upright ? reader.ReadUInt16() : reader.ReadUInt32();
}

void MotionClock::Start(double now, uint16_t stamp) {
    origin = now - stamp / 1000.0;
    previous = now;
    last = stamp;
}

uint16_t MotionClock::Stamp(double now) {
    if (now - previous > longestGap)
        origin += now - previous - longestGap;
    previous = std::max(previous, now);
    // The cast keeps the stamp's place in the clock's turn.
    auto stamp = static_cast<uint16_t>(std::llround((now - origin) * 1000));
    if (stamp == last)
        ++stamp;
    return last = stamp;
}

}  // namespace engine
