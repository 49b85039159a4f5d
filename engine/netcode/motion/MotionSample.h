#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Math.h"

namespace engine {

class WireReader;
class WireWriter;

/// A position and rotation as they travel: 4 mm steps within 32 km of the origin, and a rotation
/// to about a tenth of a degree. Every bit pattern stands for a finite pose.
struct PackedPose {
    std::array<int32_t, 3> steps{};
    bool upright = true;  ///< Turned about the vertical only, which takes half the bytes.
    uint32_t turn = 0;

    static PackedPose Of(const Vec3& position, const Quat& rotation);
    Vec3 Position() const;
    Quat Rotation() const;

    bool operator==(const PackedPose&) const = default;
};

/// Where an object was at one moment. Each sample stands alone, so any may be lost.
struct MotionSample {
    static constexpr int teleportCycle = 64;

    /// Milliseconds on the clock of the side that moves the object, as its `MotionClock` stamps them. The clock
    /// wraps every 65.5 s, so one stamp is told from another only within half of that.
    uint16_t time = 0;
    PackedPose pose;
    uint8_t teleports = 0;  ///< Samples that differ in this count have a jump between them.
    bool resting = false;   ///< Nothing follows until the object moves again.

    int32_t MillisecondsAfter(const MotionSample& other) const { return static_cast<int16_t>(time - other.time); }

    void WriteWire(WireWriter& writer) const;
    void ReadWire(WireReader& reader);
};

/// Stamps the samples of one mover, each later than the one before. Two samples in a row are never stamped
/// further apart than `longestGap`, so that the wrapping clock always tells the later one: a longer rest is
/// stamped as that long, which players of samples take for the same pause.
class MotionClock {
public:
    static constexpr double longestGap = 30;

    /// Goes on from a stamp, as read at `now`.
    void Start(double now, uint16_t stamp);
    uint16_t Stamp(double now);

private:
    double origin = 0;  ///< When the clock read zero.
    double previous = 0;
    uint16_t last = 0;
};

}  // namespace engine
