#include "engine/netcode/motion/MotionPlayback.h"

#include <algorithm>

namespace engine {
namespace {

// A longer silence than this, or than the delay bridges where samples come further apart, was a pause, and not a
// run of lost samples.
constexpr double longestGap = 0.5;
// Further behind than this, the playhead leaps instead of hurrying.
constexpr double longestLag = 1.0;
constexpr size_t maxKeys = 64;

}  // namespace

void MotionPlayback::Reset(const MotionSample& sample) {
    keys = {{0, sample.pose.Position(), sample.pose.Rotation(), false}};
    newest = sample;
    gaps.fill(interval);
    playhead = sample.resting ? 0 : -delay;
    sinceNewest = 0;
}

void MotionPlayback::Add(const MotionSample& sample) {
    if (keys.empty())
        return Reset(sample);

    const double gap = sample.MillisecondsAfter(newest) / 1000.0;
    const double time = keys.back().time + gap;
    const double pause = std::max(longestGap, Delay());
    if ((newest.resting || gap > pause) && gap > interval) {
        // The object set off just before this sample, or a little earlier if they come further apart: it has not
        // crept here since the last one.
        if (IsFinished())
            playhead = time - Delay();
        keys.push_back({time - Spacing(), keys.back().position, keys.back().rotation, false});
    } else if (!sample.resting && gap > 0 && gap <= longestGap) {
        gaps[nextGap] = gap;
        nextGap = (nextGap + 1) % gaps.size();
    }
    keys.push_back({time, sample.pose.Position(), sample.pose.Rotation(), sample.teleports != newest.teleports});
    if (keys.size() > maxKeys)
        keys.erase(keys.begin(), keys.end() - maxKeys);
    newest = sample;
    sinceNewest = 0;
}

void MotionPlayback::Advance(double seconds) {
    if (keys.empty())
        return;
    const double end = keys.back().time;
    const double lag = end + sinceNewest - Delay() - playhead;
    sinceNewest += seconds;
    playhead += lag > longestLag ? lag : seconds * std::clamp(1 + 2 * lag, 0.8, 1.25);
    playhead = std::min(playhead, end);

    const auto ahead = std::ranges::upper_bound(keys, playhead, {}, &Key::time);
    if (ahead != keys.begin())
        keys.erase(keys.begin(), ahead - 1);
}

double MotionPlayback::Spacing() const {
    return std::max(interval, *std::ranges::min_element(gaps));
}

double MotionPlayback::Delay() const {
    return Spacing() * (delay / interval);
}

float MotionPlayback::Blend() const {
    if (keys.size() < 2 || keys[1].afterJump || playhead <= keys[0].time)
        return 0;
    return static_cast<float>((playhead - keys[0].time) / (keys[1].time - keys[0].time));
}

Vec3 MotionPlayback::Position() const {
    const float blend = Blend();
    return blend > 0 ? glm::mix(keys[0].position, keys[1].position, blend) : keys[0].position;
}

Quat MotionPlayback::Rotation() const {
    const float blend = Blend();
    return blend > 0 ? glm::slerp(keys[0].rotation, keys[1].rotation, blend) : keys[0].rotation;
}

}  // namespace engine
