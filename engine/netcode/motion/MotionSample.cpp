#include "engine/netcode/motion/MotionSample.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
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
constexpr int teleportShift = 2;
constexpr uint8_t teleportBits = 0x3C;
/// A byte with the count of moves heard follows, when there is one: the server's own objects have none.
constexpr uint8_t movesHeardFlag = 0x40;
static_assert(((MotionSample::teleportCycle - 1) << teleportShift & ~teleportBits) == 0);
// The relayed form begins with the form in its lowest two bits, then the flags above, then the teleport count.
enum RelayedForm : uint8_t { wholePosition, fromAnchor, fineGrain, coarseGrain };
constexpr uint8_t formBits = 3;
constexpr uint8_t relayedUpright = 4;
constexpr uint8_t relayedResting = 8;
constexpr int relayedTeleportShift = 4;

// A rough sample is eight bytes: the time in steps of 4 ms, three offsets from the anchor, and the heading.
constexpr int roughTimeBits = 10;
constexpr int roughTimeUnit = 4;
constexpr uint16_t roughTimeCycle = (1 << roughTimeBits) * roughTimeUnit;
constexpr int roughOffsetBits = 14;
constexpr int roughTurnBits = 12;

/// The nearest whole number, halves away from zero, within the limit either way.
int32_t Quantise(float value, int32_t limit) {
    if (std::isnan(value))
        return 0;
    // A float's double, and that and a half, are exact, so that this rounds as the library does.
    const auto bound = static_cast<double>(limit);
    const double clamped = std::clamp(static_cast<double>(value), -bound, bound);
    return static_cast<int32_t>(clamped < 0 ? clamped - 0.5 : clamped + 0.5);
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

std::array<int32_t, 3> ReadSteps(WireReader& reader) {
    std::array<int32_t, 3> steps{};
    for (int32_t& step : steps) {
        step = reader.ReadByte();
        step += static_cast<int16_t>(reader.ReadUInt16()) * 256;
    }
    return steps;
}

int32_t UnitOf(uint8_t form) {
    return form == fineGrain ? 2 : 4;
}

/// The lowest so many bytes of the number, lowest first.
void StoreLittle(uint8_t* out, uint64_t value, size_t bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, bytes);
    } else {
        for (size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void WriteSteps(WireWriter& writer, const std::array<int32_t, 3>& steps) {
    // Each in three bytes, lowest first.
    uint8_t* const out = writer.Room(9);
    for (size_t axis = 0; axis < steps.size(); ++axis)
        StoreLittle(out + 3 * axis, static_cast<uint32_t>(steps[axis]), 3);
    writer.Keep(9);
}

}  // namespace

MotionAnchor AnchorOf(const Vec3& position) {
    return {Quantise(position.x * stepsPerMetre, maxSteps), Quantise(position.y * stepsPerMetre, maxSteps),
            Quantise(position.z * stepsPerMetre, maxSteps)};
}

PackedPose PackedPose::Of(const Vec3& position, const Quat& rotation) {
    PackedPose pose;
    pose.steps = AnchorOf(position);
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
    writer.WriteByte(static_cast<uint8_t>(teleports << teleportShift | (pose.upright ? uprightFlag : 0) |
                                          (resting ? restingFlag : 0) | (movesHeard != 0 ? movesHeardFlag : 0)));
    if (movesHeard != 0)
        writer.WriteByte(movesHeard);
    writer.WriteUInt16(time);
    WriteSteps(writer, pose.steps);
    if (pose.upright)
        writer.WriteUInt16(static_cast<uint16_t>(pose.turn));
    else
        writer.WriteUInt32(pose.turn);
}

void MotionSample::ReadWire(WireReader& reader) {
    const uint8_t flags = reader.ReadByte();
    teleports = (flags & teleportBits) >> teleportShift;
    resting = (flags & restingFlag) != 0;
    pose.upright = (flags & uprightFlag) != 0;
    movesHeard = (flags & movesHeardFlag) != 0 ? reader.ReadByte() : 0;
    time = reader.ReadUInt16();
    pose.steps = ReadSteps(reader);
    pose.turn = pose.upright ? reader.ReadUInt16() : reader.ReadUInt32();
}

void MotionSample::WriteRelayed(WireWriter& writer, const MotionAnchor& anchor, Grain grain) const {
    std::array<uint8_t, longestRelayed> bytes{};
    writer.WriteBytes(std::span(bytes).first(RelayedSample(*this).Encode(bytes.data(), anchor, grain)));
}

RelayedSample::RelayedSample(const MotionSample& sample)
    : steps(sample.pose.steps),
      flags(static_cast<uint8_t>(sample.teleports << relayedTeleportShift | (sample.pose.upright ? relayedUpright : 0) |
                                 (sample.resting ? relayedResting : 0))),
      roughable(sample.pose.upright && !sample.resting) {
    static_assert(timeBits == roughTimeBits && offsetBits == roughOffsetBits && fineForm == fineGrain &&
                  coarseGrain == fineGrain + 1);
    static_assert(
        static_cast<int>(MotionSample::Grain::Fine) == 1 && static_cast<int>(MotionSample::Grain::Coarse) == 2,
        "A grain is the shift from steps to its units");
    const uint32_t turn = sample.pose.turn;
    constexpr int turnDrop = 16 - roughTurnBits;
    roughBits = ((uint32_t{sample.time} + roughTimeUnit / 2) / roughTimeUnit) & ((1u << roughTimeBits) - 1);
    roughBits |= uint64_t{((turn + (1u << (turnDrop - 1))) >> turnDrop) & ((1u << roughTurnBits) - 1)}
                 << (roughTimeBits + 3 * roughOffsetBits);

    // The form told from an anchor, but for the offsets, which each observer fills in.
    const size_t turnBytes = sample.pose.upright ? 2 : 4;
    near[0] = flags | fromAnchor;
    StoreLittle(&near[1], sample.time, 2);
    StoreLittle(&near[9], turn, turnBytes);
    nearSize = static_cast<uint8_t>(9 + turnBytes);
}

size_t RelayedSample::EncodeWhole(uint8_t* out) const {
    // The time and the turn are those of the form told from an anchor, with the whole position between.
    const size_t turnBytes = nearSize - 9u;
    out[0] = flags | wholePosition;
    std::memcpy(out + 1, &near[1], 2);
    for (size_t axis = 0; axis < steps.size(); ++axis)
        StoreLittle(out + 3 + 3 * axis, static_cast<uint32_t>(steps[axis]), 3);
    std::memcpy(out + 12, &near[9], turnBytes);
    return 12 + turnBytes;
}

void MotionSample::ReadRelayed(WireReader& reader, const MotionAnchor& anchor, uint16_t previous) {
    const uint8_t flags = reader.ReadByte();
    const uint8_t form = flags & formBits;
    teleports = flags >> relayedTeleportShift;
    resting = (flags & relayedResting) != 0;
    pose.upright = (flags & relayedUpright) != 0;
    if (form == fineGrain || form == coarseGrain) {
        uint64_t bits = reader.ReadUInt32();
        bits |= uint64_t{reader.ReadUInt32()} << 32;
        // The time nearest the previous one that has the bits told. One that overtook a later sample reads as
        // older, and so does one whose observer has lost too many before it; either is then dropped.
        const auto told = static_cast<uint16_t>((bits & ((1u << roughTimeBits) - 1)) * roughTimeUnit);
        int ahead = static_cast<uint16_t>(told - previous) % roughTimeCycle;
        if (ahead > roughTimeCycle / 2)
            ahead -= roughTimeCycle;
        time = static_cast<uint16_t>(previous + ahead);
        bits >>= roughTimeBits;
        for (size_t axis = 0; axis < anchor.size(); ++axis) {
            // Sign-extended from its bits.
            const auto offset =
                static_cast<int32_t>(static_cast<int64_t>(bits << (64 - roughOffsetBits)) >> (64 - roughOffsetBits));
            pose.steps[axis] = anchor[axis] + offset * UnitOf(form);
            bits >>= roughOffsetBits;
        }
        pose.turn = static_cast<uint32_t>(bits << (16 - roughTurnBits)) & 0xFFFF;
        return;
    }
    time = reader.ReadUInt16();
    if (form == fromAnchor) {
        for (size_t axis = 0; axis < anchor.size(); ++axis)
            pose.steps[axis] = anchor[axis] + static_cast<int16_t>(reader.ReadUInt16());
    } else {
        pose.steps = ReadSteps(reader);
    }
    pose.turn = pose.upright ? reader.ReadUInt16() : reader.ReadUInt32();
}

void WriteAnchor(WireWriter& writer, const MotionAnchor& anchor) {
    WriteSteps(writer, anchor);
}

MotionAnchor ReadAnchor(WireReader& reader) {
    return ReadSteps(reader);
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
