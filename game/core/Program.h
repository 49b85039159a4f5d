#pragma once

#include "engine/base/Application.h"

/// Starts the game in the current application, as whichever side that is.
void StartGame();

/// The whole life of a program: settings, start-up, main loop. Returns its exit code.
int RunGame(engine::Side side, int argc, char** argv);
