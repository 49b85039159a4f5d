#pragma once

#include "game/social/client/hosted/ChatManager.h"

struct ChannelData {
    Ref<Button> channelButton;
    Ref<ScrollView> channelContainer;
};

/// Marks a friend's row; it holds nothing.
class FriendChatSlot : public Component {};

/// The window of the older chat: a tab for each channel, which is joined when its tab is first shown.
class ChatUIManager : public Singleton<ChatUIManager> {
public:
    static constexpr int MaxRetryCount = 5;

    Ref<Button> chatIcon, closeButton, notifyButton, sendMessageButton, emojiPanelButton;
    Ref<Image> chatProfile;
    Ref<Object> chatUI, attentionUI, emojiUI, emojiContainer;
    TemplatePtr receiverChatMessage, senderChatMessage, emojiIcon;
    Ref<TextInput> chatInputField;
    Ref<Label> textCount;
    std::string emojiSpriteAsset;
    Ref<Button> worldChat, eventChat, privateChat, friendChat, partyChat, guildChat, systemChat;
    Ref<ScrollView> worldChatContent, eventChatContent, privateChatContent, friendChatContent, partyChatContent,
        guildChatContent, systemChatContent;
    /// The flags of the channels whose tabs are shown.
    int availableChannel = 0;
    FIELDS(chatIcon, closeButton, notifyButton, sendMessageButton, emojiPanelButton, chatProfile, chatUI, attentionUI,
           emojiUI, emojiContainer, receiverChatMessage, senderChatMessage, emojiIcon, chatInputField, textCount,
           emojiSpriteAsset, worldChat, eventChat, privateChat, friendChat, partyChat, guildChat, systemChat,
           worldChatContent, eventChatContent, privateChatContent, friendChatContent, partyChatContent,
           guildChatContent, systemChatContent, availableChannel)

    bool isChatOpen = false;

    void InitializeUI();
    /// The window takes the place of the display's controls.
    void ToggleChatUI(bool isOpen);
    /// Shows a channel's tab; a failed join is tried again a few times.
    Task<void> SetChannelsUI(CommunicationChannel channelKey, int retryCount);
    void SetAvailableChannel(int flags);
    bool IsValidChannel(CommunicationChannel channel) const {
        return (static_cast<int>(channel) & availableChannel) != 0;
    }
    void CheckForNotify(bool isNotify) const { attentionUI->SetActive(isNotify); }
    void AddTile(bool own, const std::string& name, const std::string& text) const;

private:
    void ToggleEmojiUI() const { emojiUI->SetActive(!emojiUI->IsActiveSelf()); }
    Task<void> OnChannelButtonClick(CommunicationChannel channel);
    Task<void> SwitchTab(CommunicationChannel channelKey);
    void CheckValidCommunicationChannel() const;
    /// Keeps plain ASCII without the backslash.
    void ValidateInput(std::string input) const;
    void OnInputChanged() const;

    std::map<CommunicationChannel, ChannelData> ContainersData;
    Ref<ScrollView> CurrentScrollRect;
    CommunicationChannel previousChannel{};
};
