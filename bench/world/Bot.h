#pragma once

#include "bench/world/Scoreboard.h"
#include "engine/base/Task.h"
#include "engine/http/HttpMessage.h"

namespace bench {

struct BotOptions {
    int count = 0;
    /// All stay in the town square, instead of dividing themselves between the town and the zones.
    bool crowd = false;
    /// Each buys a suit of armour as well as its sword.
    bool armoured = false;
};

/// Plays that many new guests until this process is asked to quit, by the server's settings in the working directory.
/// Each signs in, creates a character, enters, buys and draws a sword, and then roams its zone, fights what it
/// meets, revives when it dies, and buys a potion now and then. A bot that comes back plays its old character, and
/// while the board says so, every bot stands still. Of `shares` such processes, this one plays every bot whose number
/// leaves `share` when divided by `shares`, so that together they play the same bots as one would.
void RunBots(Scoreboard& board, const BotOptions& options, int share = 0, int shares = 1);

/// Sends an administration request to the server, as its operator would, by the settings of the application.
engine::Task<engine::HttpResponse> AskServer(std::string route, std::string body);

/// Writes to the backend that the character has found that landmark, as the server writes a discovery, with a
/// server's key; the server lets the character travel there from its next entry on.
engine::Task<bool> RecordBonfire(std::string token, std::string characterId, std::string landmarkId, std::string key);

}  // namespace bench
