/*
 * Connects the chat window to the hosted chat service. LocalInitialized prepares the window, signs
 * in, subscribes to the login events and logs in; once that succeeds, incoming messages become
 * tiles in the window. The send button gets its action on login and loses it on logout. The
 * channel member decides whether SendMessage writes to one player or to a whole channel.
 */
#include "game/social/client/hosted/ChatManager.h"

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "game/account/AccountScriptable.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/social/client/hosted/ChatUIManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"

REGISTER_COMPONENT(ChatManager);
REGISTER_COMPONENT(NotifyContent);

namespace {

HostedChatService& Hosted() {
    return Service<HostedChatService>();
}

ChatUIManager& Window() {
    return *ChatUIManager::Instance();
}

}  // namespace

Task<void> ChatManager::LocalInitialized() {
    Player = LocalPlayer();
    // Has to come before the login, since OnLogin attaches an action to a button of this window.
    Window().InitializeUI();
    co_await InitializeAsync();
}

Task<void> ChatManager::InitializeAsync() {
    try {
        co_await Hosted().SignInAnonymously();
    } catch (const std::exception& error) {
        LogError("Error during initialization: {}", error.what());
        // Without a sign-in nothing further is tried, so no events are subscribed and the send
        // button stays without an action.
        co_return;
    }
    // Subscribed before Login is called, so that the event it raises finds OnLogin listening.
    SubscribeLogin();
    // Without a TavrinsSystem there is no character to name, so a random number padded to eight
    // digits serves: 42 gives Player00000042.
    senderName = TavrinsSystem::Instance() ? std::string(ClientAccount()->GetLocalCharacterLobbyData()->character_name)
                                           : fmt::format("Player{:08}", Random().Range(0, 100'000'000));
    loginOptions = {.DisplayName = senderName, .EnableTTS = true};
    try {
        co_await Hosted().Login(loginOptions);
        // Reached only if Login did not throw, so after a failed login no message events are
        // bound.
        BindSessionEvents(true);
    } catch (const std::exception& error) {
        LogError("Login error: {}", error.what());
    }
}

void ChatManager::SubscribeLogin() {
    Hosted().LoggedIn.Add(this, &ChatManager::OnLogin);
    Hosted().LoggedOut.Add(this, &ChatManager::OnLogout);
}

void ChatManager::UnSubscribeLogin() {
    Hosted().LoggedIn.RemoveAll(this);
    Hosted().LoggedOut.RemoveAll(this);
}

void ChatManager::BindSessionEvents(bool doBind) {
    if (doBind) {
        Hosted().ChannelMessageReceived.Add(this, &ChatManager::OnChannelMessageReceived);
        Hosted().DirectedMessageReceived.Add(this, &ChatManager::OnDirectedMessageReceived);
    } else {
        Hosted().ChannelMessageReceived.RemoveAll(this);
        Hosted().DirectedMessageReceived.RemoveAll(this);
    }
}

void ChatManager::OnLogin() {
    try {
        Window().sendMessageButton->Clicked.Add(this, &ChatManager::SendMessage);
    } catch (const std::exception& error) {
        LogError("Error during login: {}", error.what());
    }
}

void ChatManager::OnLogout() {
    // Closing it properly also brings the display back.
    Window().ToggleChatUI(false);
    // Undoes what OnLogin added; otherwise a later login would add the action again and one click
    // would send the text twice.
    Window().sendMessageButton->Clicked.RemoveAll(this);
    LogoutAndSignOut().Forget();
}

void ChatManager::OnDestroy() {
    // Comes before the logout below, so that its event does not call back into an object that is
    // being destroyed.
    UnSubscribeLogin();
    if (!App().IsShuttingDown())
        LogoutAndSignOut().Forget();
}

// Static, so it uses nothing of the ChatManager that started it and can finish after that one is
// gone. Errors are caught here because its callers do not wait for the result.
Task<void> ChatManager::LogoutAndSignOut() {
    try {
        co_await Hosted().LeaveAllChannels();
        co_await Hosted().Logout();
    } catch (const std::exception& error) {
        LogError("Logout error: {}", error.what());
    }
}

Task<void> ChatManager::SendMessage() {
    const std::string text = Window().chatInputField->GetText();
    // All is a defined value but stands for every channel together, not for one that could be sent
    // to, so it is refused separately.
    if (text.empty() || !IsDefined(channel) || channel == CommunicationChannel::All)
        co_return;
    if (channel == CommunicationChannel::Private || channel == CommunicationChannel::Friend) {
        co_await Hosted().SendDirectText(receiverName, text);
        // A direct message gets its tile here, whereas the tile for channel text is left to the
        // ChannelMessageReceived event. If sending throws, neither the tile nor the reset below is
        // reached, and the text stays in the field.
        CreateLocalDMChatTile(text);
    } else {
        co_await Hosted().SendChannelText(EnumName(channel), text);
    }
    ResetInputField();
}

void ChatManager::CreateChatTile(const HostedChatService::Message& message) {
    if (!Hosted().IsLoggedIn())
        return;
    // Kept from the latest message only; each new one overwrites them.
    senderId = message.sender_id;
    receiverId = message.recipient_id;
    Window().AddTile(message.fromSelf, message.sender_name, message.text);
}

void ChatManager::CreateLocalDMChatTile(const std::string& message) const {
    Window().AddTile(true, senderName, message);
}

void ChatManager::ResetInputField() {
    Window().chatInputField->SetText("");
    Window().emojiUI->SetActive(false);
}

Task<void> ChatManager::ChatInput() {
    if (Window().isChatOpen)
        co_return;
    Window().ToggleChatUI(true);
    HudView().Chat_BG->SetActive(true);
    co_await Window().SetChannelsUI(channel, 0);
}

Task<void> ChatManager::SwitchDirectChannel(CommunicationChannel to) {
    // The channel member names the one to leave and is not changed here, so it must still hold the
    // old channel when this runs.
    co_await Hosted().LeaveChannel(EnumName(channel));
    co_await Hosted().JoinGroupChannel(EnumName(to));
}

void ChatManager::SetIsNotify(bool value) {
    isNotify = value;
    Window().CheckForNotify(isNotify);
}

void ChatManager::SetNotify(const std::string& notifySenderName, const std::string& notifyMessage) const {
    // The attention panel must carry a NotifyContent, as the result is dereferenced without a
    // check.
    NotifyContent& notice = *Window().attentionUI->GetComponent<NotifyContent>();
    notice.senderName->text = notifySenderName;
    notice.messageText->text = notifyMessage;
}

void ChatManager::LogSenderName() const {
    LogInfo("Sender : {} \nID : {}", senderName, senderId);
}
