#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

/// The server's rule for talking with town characters.
class ServerNPC : public Component {
public:
    /// Answers only when the topic exists and had not been heard.
    void UnlockNomalSentenceServer(const Connection& conn, const Text& npcID, int number);
};
