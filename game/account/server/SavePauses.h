#pragma once

#include <array>
#include <functional>
#include <string>

#include "game/core/Engine.h"

/// The seconds between the attempts at a write of the save on leave. Together they outlast a restart of the backend.
inline constexpr std::array<float, 4> SavePauses{1, 2, 4, 8};

/// Sends a write again after each pause until it succeeds, and tells whether it did. Only for a write that may
/// arrive twice: one of absolute values, or one that the backend keeps once.
Task<bool> Insist(std::function<Task<bool>()> write);

/// A backend write that reports by callback, as the truth value that `Insist` and `LatestWrites` take. It may
/// be sent again after the component that runs it has gone, at the server's end, and then fails.
template <class Runner, class Record>
Task<bool> Answered(Ref<Runner> runner,
                    Routine (*write)(const Component&, std::string, Record, std::function<void(bool)>),
                    std::string token, Record record) {
    if (!runner)
        co_return false;
    bool stored = false;
    co_await write(*runner, std::move(token), std::move(record), [&stored](bool answer) { stored = answer; });
    co_return stored;
}
