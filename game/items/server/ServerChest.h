#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

/// Answers what players ask of the world's chests.
class ServerChest : public Component {
public:
    void CallChestObjectActiveServer(const Connection& conn);
    void GlobalChestOpenServer(const Connection& conn, const Text& chestID);
    void ChestCloseServer(const Connection& conn);
    /// Gives a slot to the first who asks for it with the chest open.
    void ServerPickupItemChest(const Connection& conn, const Text& chestID, int chestOrder);
};
