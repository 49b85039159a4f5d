#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Singleton.h"
#include "game/social/client/hosted/HostedChatService.h"

class PlayerComponents;

/// Flags. A channel's name at the service is its name here.
enum class CommunicationChannel {
    World = 1,
    Event = 2,
    Private = 4,
    Friend = 8,
    Party = 16,
    Guild = 32,
    System = 64,
    All = 127
};

/// What the attention panel shows.
class NotifyContent : public Component {
public:
    Ref<Image> profile;
    Ref<Label> senderName, messageText;
    FIELDS(profile, senderName, messageText)
};

/// The older chat, which goes through the hosted service instead of the game server.
/// The setting `hosted_chat` offers it in place of the newer one.
class ChatManager : public Singleton<ChatManager> {
public:
    std::string senderName;
    /// The player id that direct messages go to.
    std::string receiverName;
    CommunicationChannel channel = CommunicationChannel::World;
    Ref<PlayerComponents> Player;

    Task<void> LocalInitialized();
    /// Opens the window, logged in or not.
    Task<void> ChatInput();
    Task<void> SwitchDirectChannel(CommunicationChannel to);
    bool IsNotify() const { return isNotify; }
    void SetIsNotify(bool value);
    void SetNotify(const std::string& notifySenderName, const std::string& notifyMessage) const;
    void LogSenderName() const;

private:
    void OnDestroy() override;

    Task<void> InitializeAsync();
    void SubscribeLogin();
    void UnSubscribeLogin();
    void BindSessionEvents(bool doBind);
    void OnLogin();
    void OnLogout();
    void OnChannelMessageReceived(const HostedChatService::Message& message) { CreateChatTile(message); }
    void OnDirectedMessageReceived(const HostedChatService::Message& message) { CreateChatTile(message); }
    Task<void> SendMessage();
    void CreateChatTile(const HostedChatService::Message& message);
    void CreateLocalDMChatTile(const std::string& message) const;
    static void ResetInputField();
    static Task<void> LogoutAndSignOut();

    /// Those of the last message shown.
    std::string senderId, receiverId;
    bool isNotify = false;
    HostedChatService::LoginOptions loginOptions;
};
