#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

/// The point whence a run of relayed samples is told, in the steps of a `PackedPose`.
using MotionAnchor = std::array<int32_t, 3>;

/// Where an object was at one moment. Each sample stands alone, so any may be lost.
struct MotionSample {
    static constexpr int teleportCycle = 16;

    /// Milliseconds on the clock of the side that moves the object, as its `MotionClock` stamps them. The clock
    /// wraps every 65.5 s, so one stamp is told from another only within half of that.
    uint16_t time = 0;
    PackedPose pose;
    uint8_t teleports = 0;  ///< Samples that differ in this count have a jump between them.
    bool resting = false;   ///< Nothing follows until the object moves again.
    /// Of an owner's sample: how many of the server's moves of the object the owner had heard of when it sent it,
    /// counted round a byte. The server tells by it what was sent before the owner heard of its latest move; no one
    /// else reads it.
    uint8_t movesHeard = 0;

    int32_t MillisecondsAfter(const MotionSample& other) const { return static_cast<int16_t>(time - other.time); }

    void WriteWire(WireWriter& writer) const;
    void ReadWire(WireReader& reader);

    /// How closely a relayed sample is told. `Exact` reads back the same to the bit. The others are for
    /// observers so far away that what they leave out is smaller than a pixel there: the position to 8 or 16 mm,
    /// the heading to a tenth of a degree, and the time to 4 ms, of which only the last 4 s are told, the rest
    /// being that of the sample that the observer had before.
    enum class Grain : uint8_t { Exact, Fine, Coarse };

    /// The form in which the server relays samples to observers. A position within reach of the anchor, as
    /// nearly every observed one is, is told from it in two thirds of the bytes. `grain` is only a bound: a
    /// sample that cannot be told so roughly is told exactly.
    void WriteRelayed(WireWriter& writer, const MotionAnchor& anchor, Grain grain = Grain::Exact) const;
    /// `previous` is the time of the latest sample of the object that the reader has.
    void ReadRelayed(WireReader& reader, const MotionAnchor& anchor, uint16_t previous = 0);
    /// The most bytes that the relayed form takes.
    static constexpr size_t longestRelayed = 16;
    /// How long after the sample that an observer has it may be that a rough time is still read right: a lost
    /// run of samples shortens the time left to the rest. As long before it is read right too.
    static constexpr int roughTimeReach = 2000;
};

/// A sample made ready to be relayed to many observers, each told from an anchor of its own: all that does not
/// depend on the observer is worked out once, so that each observer costs a few subtractions and a copy.
class RelayedSample {
public:
    explicit RelayedSample(const MotionSample& sample);
    /// Writes the relayed form to `out`, which has room for `MotionSample::longestRelayed` bytes, all of which it
    /// may overwrite; returns its size.
    [[gnu::always_inline]] size_t Encode(uint8_t* out, const MotionAnchor& anchor, MotionSample::Grain grain) const {
        const int32_t dx = steps[0] - anchor[0];
        const int32_t dy = steps[1] - anchor[1];
        const int32_t dz = steps[2] - anchor[2];
        if (grain != MotionSample::Grain::Exact && roughable) {
            // Rounded to the nearest unit of the grain, halves upward.
            const int shift = static_cast<int>(grain);
            const int32_t half = 1 << (shift - 1);
            const int32_t ux = (dx + half) >> shift;
            const int32_t uy = (dy + half) >> shift;
            const int32_t uz = (dz + half) >> shift;
            constexpr int32_t limit = (1 << (offsetBits - 1)) - 1;
            if (static_cast<uint32_t>(ux + limit) <= 2 * static_cast<uint32_t>(limit) &&
                static_cast<uint32_t>(uy + limit) <= 2 * static_cast<uint32_t>(limit) &&
                static_cast<uint32_t>(uz + limit) <= 2 * static_cast<uint32_t>(limit)) {
                constexpr uint64_t mask = (uint64_t{1} << offsetBits) - 1;
                const uint64_t bits = roughBits | (static_cast<uint64_t>(ux) & mask) << timeBits |
                                      (static_cast<uint64_t>(uy) & mask) << (timeBits + offsetBits) |
                                      (static_cast<uint64_t>(uz) & mask) << (timeBits + 2 * offsetBits);
                out[0] = static_cast<uint8_t>(flags | (fineForm + shift - 1));
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(out + 1, &bits, sizeof bits);
                } else {
                    for (int i = 0; i < 8; ++i)
                        out[1 + i] = static_cast<uint8_t>(bits >> (8 * i));
                }
                return 9;
            }
        }
        constexpr uint32_t halfRange = 1 << 15;
        if (static_cast<uint32_t>(dx) + halfRange >= 2 * halfRange ||
            static_cast<uint32_t>(dy) + halfRange >= 2 * halfRange ||
            static_cast<uint32_t>(dz) + halfRange >= 2 * halfRange) [[unlikely]]
            return EncodeWhole(out);
        std::memcpy(out, near.data(), near.size());
        StoreOffset(out + 3, dx);
        StoreOffset(out + 5, dy);
        StoreOffset(out + 7, dz);
        return nearSize;
    }

private:
    static void StoreOffset(uint8_t* out, int32_t offset) {
        out[0] = static_cast<uint8_t>(offset);
        out[1] = static_cast<uint8_t>(offset >> 8);
    }
    // Of the rough form: the bits of its time and of each offset, and its forms, fine and then coarse.
    static constexpr int timeBits = 10;
    static constexpr int offsetBits = 14;
    static constexpr uint8_t fineForm = 2;
    /// The rare form with the whole position, for a sample far from the anchor.
    size_t EncodeWhole(uint8_t* out) const;

    std::array<int32_t, 3> steps;
    uint8_t flags;
    bool roughable;
    uint8_t nearSize = 0;
    uint64_t roughBits;  ///< Of the rough form, all but the position.
    /// The exact form told from an anchor, but for the offsets.
    std::array<uint8_t, MotionSample::longestRelayed> near{};
};

/// The anchor of an observer at `position`: its steps as a `PackedPose` would take them.
MotionAnchor AnchorOf(const Vec3& position);
/// The anchor as it travels, in nine bytes.
void WriteAnchor(WireWriter& writer, const MotionAnchor& anchor);
MotionAnchor ReadAnchor(WireReader& reader);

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
