#pragma once

#include <set>

#include "game/core/Engine.h"

/// The client of the hosted text chat, which lives under the account service's address: `Service<HostedChatService>()`.
/// An operation that the service refuses, or that cannot reach it, throws.
class HostedChatService : public Referent {
public:
    struct LoginOptions {
        std::string DisplayName;
        /// Asked for, but this service has no voice.
        bool EnableTTS = false;
    };

    struct Message {
        Text sender_name;
        Text sender_id;
        Text recipient_id;
        /// Empty for a direct message.
        Text channel;
        Text text;
        FIELDS(sender_name, sender_id, recipient_id, channel, text)

        bool fromSelf = false;
    };

    Event<> LoggedIn, LoggedOut;
    /// A channel's messages include the player's own; a direct message is not echoed.
    Event<const Message&> ChannelMessageReceived, DirectedMessageReceived;

    /// Keeps the credentials that it has.
    Task<void> SignInAnonymously();
    Task<void> Login(LoginOptions options);
    Task<void> Logout();
    bool IsLoggedIn() const { return collecting.IsRunning(); }
    const std::string& PlayerId() const { return credentials.player_id; }

    Task<void> JoinGroupChannel(std::string name);
    Task<void> LeaveChannel(std::string name);
    Task<void> LeaveAllChannels();
    const std::set<std::string>& ActiveChannels() const { return channels; }

    Task<void> SendChannelText(std::string channel, std::string text);
    Task<void> SendDirectText(std::string playerId, std::string text);

private:
    struct Credentials {
        Text session;
        Text player_id;
        FIELDS(session, player_id)
    };

    /// Yields the reply's body.
    Task<std::string> Post(std::string operation, std::string name = {}, std::string text = {});
    Routine CollectMessages();

    Credentials credentials;
    std::set<std::string> channels;
    Routine collecting;
};
