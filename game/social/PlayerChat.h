#pragma once

#include "game/player/PlayerElements.h"

class NewChatManager;

/// The owner's end of the chat: it passes what the player typed through the word filter and on to the server.
class PlayerChat : public PlayerElements {
public:
    Ref<NewChatManager> ChatManager;

    void Initialized();
    /// Sends to everyone. If the filter cannot be reached, nothing is sent.
    Task<void> ClientSendMessage(std::string message);
    /// Sends to the account whose id is `username`.
    Task<void> ClientSendMessageToClient(std::string message, std::string username);
    /// Shows the server's echo of the player's own message.
    void OwnerReceiveMessage(const std::string& character_name, const std::string& message);
};
