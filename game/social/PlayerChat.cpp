/*
 * Passes typed text through the backend's word filter to the server, and on the server decides
 * whether to relay it. Sending is a coroutine, so the server call waits for the filter's answer.
 * The player's own message is shown only when the server echoes it.
 */
#include "game/social/PlayerChat.h"

#include <utility>

#include "game/backend/APIController.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/UIWaring.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/client/NewChatManager.h"

void PlayerChat::Initialized() {
    ChatManager = NewChatManager::Instance();
}

Task<void> PlayerChat::ClientSendMessage(std::string message) {
    return ClientSendMessageToClient(std::move(message), "");
}

Task<void> PlayerChat::ClientSendMessageToClient(std::string message, std::string username) {
    const auto filtered = co_await APIController::BadWordEilter({message});
    if (!filtered)
        co_return;
    // A reply without a status, or with the same text, leaves the message as typed.
    if (filtered->status && filtered->message != message) {
        SystemUI()->UIWarning->OnOpenNotice("Keep it clean! Messages with bad words will be hidden.");
        message = filtered->message;
    }
    Player()->RPC->ServerReceiveMessage(PlayerOwner(), message, username);
}

void PlayerChat::OwnerReceiveMessage(const std::string& character_name, const std::string& message) {
    if (ChatManager)
        ChatManager->ReceiveChat(true, character_name, message);
}

bool PlayerChat::Relays(const std::string& message) {
    // Bytes are compared first, so a huge message is refused without counting its characters.
    // Messages that are too long return before the pace is asked and use up none of it.
    if (message.size() > LongestMessageBytes || NewChatManager::CountTotalElements(message) > LongestMessage) {
        if (!std::exchange(tooLongRefused, true))
            LogWarning("[Server] Refused a chat message of {} bytes from {}, longer than the chat window takes.",
                       message.size(), Player()->CharacterData->characterName);
        return false;
    }
    return sendPace.Allows(Time().now, Player()->CharacterData->characterName);
}
