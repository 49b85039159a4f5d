/*
 * Unlocks the topic on the player's CharacterNPC first and tells the client only if that
 * succeeded; a connection without a player is ignored.
 */
#include "game/creatures/server/ServerNPC.h"

#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/CharacterNPC.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"

void ServerNPC::UnlockNomalSentenceServer(const Connection& conn, const Text& npcID, int number) {
    const auto player = Server().FindPlayer(conn);
    if (player && player->CharacterNPC->UnlockSentence(npcID, number))
        player->RPC->TargetUnlockNomalSentence(conn, npcID, number);
}
