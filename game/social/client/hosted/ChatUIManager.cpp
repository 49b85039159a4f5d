/*
 * Runs a tabbed chat window. InitializeUI wires the buttons and the input field, and a channel
 * button leads through SetChannelsUI to SwitchTab, which joins the channel if needed and shows its
 * list. ContainersData ties a channel to its button and list, so it has to be filled before the
 * loops over it have any effect. CurrentScrollRect is the list last shown, and AddTile puts new
 * messages there.
 */
#include "game/social/client/hosted/ChatUIManager.h"

#include "engine/content/Registry.h"
#include "game/social/client/ChatWidgets.h"
#include "game/social/client/MessageContent.h"
#include "game/ui/client/UI_GameHUD_Popup.h"

REGISTER_COMPONENT(ChatUIManager);
REGISTER_COMPONENT(FriendChatSlot);

void ChatUIManager::InitializeUI() {
    using enum CommunicationChannel;
    ContainersData = {
        {World, {worldChat, worldChatContent}},       {Event, {eventChat, eventChatContent}},
        {Private, {privateChat, privateChatContent}}, {Friend, {friendChat, friendChatContent}},
        {Party, {partyChat, partyChatContent}},       {Guild, {guildChat, guildChatContent}},
        {System, {systemChat, systemChatContent}},
    };
    for (const auto& [channel, tab] : ContainersData)
        tab.channelButton->Clicked.Add(this, [this, channel] { OnChannelButtonClick(channel).Forget(); });

    emojiPanelButton->Clicked.Add(this, &ChatUIManager::ToggleEmojiUI);
    // The callback keeps its own reference to the input field and appends the tag at the end of
    // the text, not at the cursor.
    AddEmojiButtons(emojiSpriteAsset, emojiIcon, *emojiContainer,
                    [input = chatInputField](const std::string& tag) { input->SetText(input->GetText() + tag); });

    chatIcon->Clicked.Add(this, [this] {
        if (!Service<HostedChatService>().IsLoggedIn())
            return;
        ToggleChatUI(true);
        // If this channel's tab is already the one shown, SetChannelsUI returns at once and the
        // list stays as it was left.
        SetChannelsUI(ChatManager::Instance()->channel, 0).Forget();
    });
    closeButton->Clicked.Add(this, [this] { ToggleChatUI(false); });
    notifyButton->Clicked.Add(this, [this] { CheckForNotify(ChatManager::Instance()->IsNotify()); });
    chatInputField->FocusChanged.Add(this, SetInputFieldActive);
    chatInputField->Changed.Add(this, &ChatUIManager::ValidateInput);
    chatInputField->Changed.Add(this, [this](const std::string&) { OnInputChanged(); });

    // The handlers above run only on later events, so the first state of the notice, the tabs and
    // the counter is set here.
    CheckForNotify(ChatManager::Instance()->IsNotify());
    CheckValidCommunicationChannel();
    OnInputChanged();
}

void ChatUIManager::ToggleChatUI(bool isOpen) {
    isChatOpen = isOpen;
    chatUI->SetActive(isOpen);
    const UI_GameHUD_Popup& hud = HudView();
    for (const Ref<Object>& part : {hud.Player_Content, hud.Left_Content, hud.Controller_Content})
        part->SetActive(!isOpen);
    // Closing also turns the chat background off; opening leaves it as it is.
    if (!isOpen)
        hud.Chat_BG->SetActive(false);
}

Task<void> ChatUIManager::OnChannelButtonClick(CommunicationChannel channel) {
    // The choice is stored before the switch, so if the join fails, the chat icon asks for this
    // same channel again.
    ChatManager::Instance()->channel = channel;
    return SetChannelsUI(channel, 0);
}

Task<void> ChatUIManager::SetChannelsUI(CommunicationChannel channelKey, int retryCount) {
    // The channel is recorded only after a switch succeeds, which lets a failed one be tried
    // again. Starting from 0 with MaxRetryCount at 5, a switch that keeps failing runs six times,
    // for counts 0 to 5, with five pauses between.
    for (; previousChannel != channelKey; ++retryCount) {
        try {
            co_await SwitchTab(channelKey);
            previousChannel = channelKey;
            co_return;
        } catch (const std::exception& error) {
            LogError("Failed to set channels UI: {}", error.what());
        }
        if (retryCount >= MaxRetryCount)
            co_return;
        // C++ forbids co_await inside a catch handler, so the pause stands after it.
        co_await Delay(1);
    }
}

Task<void> ChatUIManager::SwitchTab(CommunicationChannel channelKey) {
    // All lists are hidden before the join is awaited, so none shows while it is pending or after
    // it has failed.
    for (const auto& [channel, tab] : ContainersData) {
        tab.channelButton->GetComponent<Image>()->SetEnabled(channel == channelKey);
        tab.channelContainer->SetActive(false);
    }
    if (!ContainersData.contains(channelKey))
        co_return;
    HostedChatService& service = Service<HostedChatService>();
    // A throw from the join passes to SetChannelsUI, which logs it and retries. CurrentScrollRect
    // then still names the earlier list, so new messages keep a place to go.
    if (!service.ActiveChannels().contains(EnumName(channelKey)))
        co_await service.JoinGroupChannel(EnumName(channelKey));
    CurrentScrollRect = ContainersData.at(channelKey).channelContainer;
    CurrentScrollRect->SetActive(true);
}

void ChatUIManager::SetAvailableChannel(int flags) {
    // Must be stored before the refresh, because IsValidChannel reads it.
    availableChannel = flags;
    CheckValidCommunicationChannel();
}

void ChatUIManager::CheckValidCommunicationChannel() const {
    for (const auto& [channel, tab] : ContainersData)
        tab.channelButton->SetActive(IsValidChannel(channel));
}

void ChatUIManager::ValidateInput(std::string input) const {
    // The byte is taken as unsigned because std::isspace is undefined for negative values. Tabs
    // and line breaks stay, while both bytes of a UTF-8 "é" lie above '~' and are dropped.
    std::erase_if(input, [](unsigned char c) { return c == '\\' || c > '~' || (c < ' ' && !std::isspace(c)); });
    chatInputField->SetText(input);
}

void ChatUIManager::OnInputChanged() const {
    // This counts bytes, which equals characters once ValidateInput has reduced the text to ASCII.
    textCount->text = fmt::format("{0} / {1}", chatInputField->GetText().size(), chatInputField->limit);
}

void ChatUIManager::AddTile(bool own, const std::string& name, const std::string& text) const {
    // A direct message can come before any tab has been shown.
    ScrollView& list = CurrentScrollRect ? *CurrentScrollRect : *worldChatContent;
    Instantiate<MessageContent>(own ? senderChatMessage : receiverChatMessage, {.parent = list.Content()})
        ->Show(name, text, chatProfile->picture);
    if (isChatOpen)
        list.SetValue(0);
}
