#pragma once

#include <array>
#include <cstddef>
#include <cstring>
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

/// One thread's processor time in each of a frame's systems that it is given the names of, told by the
/// application's probe after every system: each system gets the time since the one before it ended. A system whose name
/// is not among them, or that has none, counts nowhere.
template <std::size_t Systems>
class SystemClock {
public:
    explicit SystemClock(const std::array<const char*, Systems>& names) : names(names) {}

    /// Begins a frame at `now`, with nothing counted.
    void Start(double now) {
        last = now;
        times = {};
    }
    void Ended(const char* name, double now) {
        const double spent = now - std::exchange(last, now);
        if (!name)
            return;
        for (std::size_t system = 0; system < Systems; ++system)
            if (!std::strcmp(names[system], name)) {
                times[system] += static_cast<float>(spent);
                return;
            }
    }
    const std::array<float, Systems>& Times() const { return times; }

private:
    const std::array<const char*, Systems>& names;
    double last = 0;
    std::array<float, Systems> times{};
};

}  // namespace bench
