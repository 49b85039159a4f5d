#pragma once

#include <chrono>

#include "engine/base/Application.h"
#include "tests/driver/Driver.h"

namespace bench {

/// The real client in this process, drawing offscreen, a frame in every 1/`FrameRate` s of real time, and steered
/// by its `driver`. Its working directory must hold its settings. It counts the errors that it logs, and shows the
/// first of them.
class PacedClient {
public:
    static constexpr int FrameRate = 60;

    PacedClient();

    void Step();
    /// From now on, frames are due from now.
    void ResetPace() { due = std::chrono::steady_clock::now(); }

    int errors = 0;
    engine::Application app;

private:
    engine::Application::Scope scope{app};
    std::chrono::steady_clock::time_point due = std::chrono::steady_clock::now();

public:
    Driver driver{app, [this] { Step(); }};
};

}  // namespace bench
