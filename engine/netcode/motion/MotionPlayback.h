#pragma once

#include <array>
#include <vector>

#include "engine/netcode/motion/MotionSample.h"

namespace engine {

/// Replays an object's samples a little in the past, so that there is nearly always a later one to
/// move towards. It never guesses ahead: when samples stay away it waits, and then catches up gently.
class MotionPlayback {
public:
    /// Seconds between samples of a moving object.
    static constexpr double interval = 0.05;
    /// Enough to bridge one lost sample without a halt. Samples that come further apart, as they do to distant
    /// observers, are played as far behind in proportion.
    static constexpr double delay = 0.16;

    /// When the next sample is due. All objects share the beat, so that their samples leave in the same packets.
    static double NextBeat(double now) { return (std::floor(now / interval) + 1) * interval; }

    /// Starts afresh, standing at the sample.
    void Reset(const MotionSample& sample);
    /// Takes a sample later than all before it.
    void Add(const MotionSample& sample);
    void Advance(double seconds);

    /// Standing at the newest sample, with nothing left to play.
    bool IsFinished() const { return keys.empty() || playhead >= keys.back().time; }
    Vec3 Position() const;
    Quat Rotation() const;

private:
    struct Key {
        double time;
        Vec3 position;
        Quat rotation;
        bool afterJump;
    };

    /// How far the playhead is from the first key to the second.
    float Blend() const;
    /// The sender's pace, as the samples arrive.
    double Spacing() const;
    /// How far behind the newest sample it plays.
    double Delay() const;

    std::vector<Key> keys;  // The first is the last one passed.
    MotionSample newest;
    double playhead = 0;
    double sinceNewest = 0;
    /// The last few gaps between samples in motion. The shortest is the sender's pace; the others may have lost some.
    std::array<double, 4> gaps{};
    size_t nextGap = 0;
};

}  // namespace engine
