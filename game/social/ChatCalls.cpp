/*
 * Relays a chat message from one client to others. The server call checks the sender and the text,
 * then sends a target call to the spawned players or to one account. The sender's own message
 * comes back by the same route, and the receiving client compares names to choose how to show it.
 */
#include "engine/netcode/RemoteCallBody.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/server/CharacterData.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerChat.h"
#include "game/social/client/NewChatManager.h"

SERVER_BODY(PlayerRPCManager, ServerReceiveMessage, const Connection& conn, const Text& message, const Text& target) {
    if (conn != caller) {
        LogWarning("[Server] Client {} sent a chat message as client {}.", caller.Id(), conn.Id());
        return;
    }
    if (!Player()->PlayerChat->Relays(message))
        return;
    // The name comes from the server's own data, so a client cannot choose the name its message
    // carries.
    const Text sender = Player()->CharacterData->characterName;
    const auto deliver = [&](const Connection& to) {
        if (const Ref<PlayerComponents> player = Server().FindPlayer(to); player && player->IsSpawned())
            player->RPC->TargetReceiveMessage(to, sender, message);
    };

    if (target.empty()) {
        for (const auto& character : Tavrin::Account::CharacterData::GetList())
            deliver(character->connection);
    } else if (const auto addressee = Tavrin::Account::CharacterData::GetByAccount(target);
               addressee && addressee->connection) {
        // A player who writes to their own account gets one copy, from the call below.
        if (addressee->connection != caller)
            deliver(addressee->connection);
        // The echo needs a connected addressee; otherwise the message shows nowhere.
        deliver(caller);
    }
}

TARGET_BODY(PlayerRPCManager, TargetReceiveMessage, const Text& sender, const Text& message) {
    // Others may speak before this client's own start has run.
    const Ref<NewChatManager> window = Player()->PlayerChat->ChatManager;
    if (!window)
        return;
    if (sender == Player()->CharacterData->characterName)
        Player()->PlayerChat->OwnerReceiveMessage(sender, message);
    else
        window->ReceiveChat(false, sender, message);
}
