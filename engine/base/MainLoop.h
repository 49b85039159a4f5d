#pragma once

#include <functional>

#include "engine/base/Application.h"

namespace engine {

/// Runs frames in real time until the application should quit. SIGINT and SIGTERM ask it to.
void RunMainLoop(Application& application);

/// The options of a program: its command line, and `settings.yaml` of the working directory.
ApplicationOptions ProgramOptions(Side side, Devices devices, int argc = 0, char** argv = nullptr);

/// Runs a program's body, turning what it throws into a message and a failing exit code.
int RunProgram(const std::function<void()>& body);

}  // namespace engine
