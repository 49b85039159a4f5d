#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

class PlayerComponents;

/// Gives a connection its player object on the server, and that player its game managers on the client.
class PlayerSpawnManager : public Component {
public:
    struct SpawnMessage {
        int clientId = 0;
        Text characterId;
        FIELDS(clientId, characterId)
    };

    /// On the server: the world's spawn point, once the world is set up.
    Ref<Object> SpawnPosition;
    /// On a client: its own player.
    Ref<PlayerComponents> LocalPlayer;

    /// A connection gets one player, and only of the character that it has loaded.
    void SpawnPlayer(const Connection& conn, const SpawnMessage& msg);
    void CreateClientsUI(Ref<PlayerComponents> player);

private:
    void RegisteredAndInitializedPlayer(Ref<PlayerComponents> playerComponent);
};
