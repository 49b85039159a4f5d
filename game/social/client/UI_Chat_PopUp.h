/*
 * Holds the references to the chat window's widgets and has no behaviour of its own;
 * NewChatManager binds and updates them.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The widgets of the chat window.
class UI_Chat_PopUp : public Component {
public:
    Ref<Object> chatPanel, emojiPanel, emojiContainer;
    // Its limit is the maximum shown in chatCountText and the bound for adding emojis.
    Ref<TextInput> chatInputField;
    // NewChatManager binds openChatButton only when hosted_chat is off.
    Ref<Button> emojiButton, notifyButton, sendButton, openChatButton, closeChatButton;
    Ref<Label> chatCountText;
    // Each panel pairs with the container of the same channel below: the panel is shown, hidden
    // and scrolled, while the container receives the message tiles.
    Ref<ScrollView> worldPanel, eventPanel, privatePanel, friendPanel, partyPanel, guildPanel, systemPanel;
    Ref<Object> worldContainer, eventContainer, privateContainer, friendContainer, partyContainer, guildContainer,
        systemContainer;
    Ref<Toggle> worldToggle, eventToggle, privateToggle, friendToggle, partyToggle, guildToggle, systemToggle;

    FIELDS(chatPanel, emojiPanel, emojiContainer, chatInputField, emojiButton, notifyButton, sendButton, openChatButton,
           closeChatButton, chatCountText, worldPanel, eventPanel, privatePanel, friendPanel, partyPanel, guildPanel,
           systemPanel, worldContainer, eventContainer, privateContainer, friendContainer, partyContainer,
           guildContainer, systemContainer, worldToggle, eventToggle, privateToggle, friendToggle, partyToggle,
           guildToggle, systemToggle)
};
