#pragma once

#include "bench/world/Scoreboard.h"

namespace bench {

inline constexpr const char* WorldAwakeLine = "[Bench] The world is awake.";

/// Runs the game's server as `tavrin-server` does, and keeps its figures on the board. It loads the world at once,
/// wakes every zone, and scatters copies of the zones' own monsters over them until there are `monsters` in all.
void RunWatchedServer(Scoreboard& board, int monsters);

}  // namespace bench
