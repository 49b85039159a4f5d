#pragma once

#include "bench/world/Scoreboard.h"

namespace bench {

inline constexpr const char* WorldAwakeLine = "[Bench] The world is awake.";
/// In its working directory.
inline constexpr const char* LedgerFile = "ledger.txt";

/// Runs the game's server as `tavrin-server` does, and keeps its figures on the board. It loads the world at once,
/// wakes every zone, and scatters copies of the zones' own monsters over them until there are `monsters` in all.
/// Whenever the board asks, it writes its `ServerLedger` to `LedgerFile` within a frame.
void RunWatchedServer(Scoreboard& board, int monsters);

}  // namespace bench
