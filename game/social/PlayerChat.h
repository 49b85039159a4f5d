#pragma once

#include "game/player/PlayerElements.h"
#include "game/player/PlayerRate.h"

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

    /// As many characters as the chat window's input takes, counted as it counts them.
    static constexpr int LongestMessage = 100;
    /// Room for that many characters however many marks and emoji tags they carry.
    static constexpr size_t LongestMessageBytes = 8 << 10;

    /// On the server: whether a message that the owner sent is relayed. One longer than the window lets anyone
    /// type is refused, and so are messages beyond five at once and then one a second, faster than anyone types
    /// them. The first refusal of each kind is logged.
    bool Relays(const std::string& message);

private:
    PlayerRate sendPace{5, 1, "[Server] Refused the chat messages of {} that came faster than anyone types them."};
    bool tooLongRefused = false;
};
