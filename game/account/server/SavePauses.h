#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/core/Engine.h"

/// The seconds between the attempts at a write of the save on leave. Together they outlast a restart of the backend.
inline constexpr std::array<float, 4> SavePauses{1, 2, 4, 8};

/// The server's stop, as the saves see it. Once it saves everyone, a failed write goes on being sent after the
/// longest pause until it is stored, so that an outage of the backend, however long, loses nobody's progress; unless
/// the operator gives up on the backend, which ends every attempt.
struct ServerStop {
    bool savingEveryone = false;
    bool givenUp = false;
    /// What each save is still sending, by character name and then by what the write holds, with how many of them.
    std::map<std::string, std::map<std::string, int>> sending;
};

/// The pause before a write that has failed `failures` times is sent again, or none when it is not sent again.
std::optional<float> PauseAfter(std::size_t failures);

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
