#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace bench {

/// One thread's processor time in each stage of a frame, told by marks that the frame's own systems make: each mark
/// gives the time since the one before to the stage that it names.
template <std::size_t Stages>
class StageClock {
public:
    /// Begins a frame at `now`, with nothing counted.
    void Start(double now) {
        last = now;
        times = {};
    }
    /// Gives the time since the last mark to `stage`.
    void Mark(std::size_t stage, double now) { times[stage] += now - std::exchange(last, now); }
    const std::array<double, Stages>& Times() const { return times; }

private:
    double last = 0;
    std::array<double, Stages> times{};
};

}  // namespace bench
