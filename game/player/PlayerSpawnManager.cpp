/*
 * Gives a connection its player object on the server, and hands a client's player its UI managers.
 * SpawnPlayer checks the request against the character loaded for the connection and looks for
 * free ground. It then spawns the object, fills the synced fields and registers the player, in
 * that order. A refused request is logged and creates nothing.
 */
#include "game/player/PlayerSpawnManager.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/StandingRoom.h"

REGISTER_COMPONENT(PlayerSpawnManager);

void PlayerSpawnManager::SpawnPlayer(const Connection& conn, const SpawnMessage& msg) {
    const auto refuse = [&](std::string_view why) {
        LogWarning("Refused to spawn for connection {}: {}", conn.Id(), why);
    };
    // The connection decides which character is loaded; the id in the message must only agree with
    // it.
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(conn);
    if (!character || character->character_id != msg.characterId || character->isDisconnecting)
        return refuse("that character is not loaded for it");
    if (!SpawnPosition)
        return refuse("the world is not set up");
    if (Server().FindPlayer(conn))
        return refuse("it has a player already");

    const Vec3 stored(character->location->x, character->location->y, character->location->z);
    // A stored place of exactly (0, 0, 0) counts as none and gives the spawn point. Null is passed
    // because no player exists yet to be left out of the overlap check.
    const Vec3 place = StandingRoom::Near(stored == Vec3(0) ? SpawnPosition->Position() : stored, nullptr);
    const Ref<Object> object = Instantiate(TavrinsSystem::Instance()->Network->playerGO,
                                           {.position = place, .rotation = SpawnPosition->Rotation()});
    // The object already exists locally by now, so a failed spawn has to destroy it.
    if (!Service<NetworkServer>().Spawn(*object, conn))
        return object->Destroy();

    const auto player = object->GetComponent<PlayerComponents>();
    player->PlayerSyncVar->SetCharacterID(character->character_id);
    player->PlayerSyncVar->CharacterName = character->character_name;
    player->PlayerSyncVar->CharacterLevel = character->level;
    // Comes after the synced fields, so that registration and initialisation find the id, name and
    // level in place.
    RegisteredAndInitializedPlayer(player);
    object->SetName(fmt::format("{0} [connId={1}]", character->character_name, conn.Id()));
}

void PlayerSpawnManager::RegisteredAndInitializedPlayer(Ref<PlayerComponents> playerComponent) {
    Server().RegisteredPlayer(playerComponent->Owner(), playerComponent);
    playerComponent->InitializedServerComponents().Forget();
}

void PlayerSpawnManager::CreateClientsUI(Ref<PlayerComponents> player) {
    // Built inactive, so that the managers' first hooks already find their player.
    const Ref<Object> managers = Instantiate("-----UIGameManagers-----", {.activate = false});
    managers->GetComponent<LocalClientGameManagers>()->Player = player;
    managers->SetActive(true);
}
