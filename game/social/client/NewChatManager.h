#pragma once

#include <deque>
#include <utility>

#include "engine/widgets/Widgets.h"
#include "game/core/Singleton.h"
#include "game/core/client/PoolKeys.h"

class PlayerChat;
class UI_Chat_PopUp;

enum class NewCommunicationChannel { World, Event, Private, Friend, Party, Guild, System, All };

struct ChatChannel {
    Ref<ScrollView> chatPanel;
    Ref<Object> chatContainer;
    /// Its tiles from the oldest, each with the pool it came from.
    std::deque<std::pair<PoolKeys, Ref<Object>>> tiles;
};

/// The chat window. Messages carry no channel: each goes into the panel that is selected when it arrives.
class NewChatManager : public Singleton<NewChatManager> {
public:
    /// The folder of the pictures that a sprite tag can name.
    std::string emojiSpriteAsset;
    TemplatePtr emojiIcon;
    TexturePtr chatProfileSptire;
    FIELDS(emojiSpriteAsset, emojiIcon, chatProfileSptire)

    void InitializedLocalChat();
    void OpenChat();
    void CloseChat();
    void SendChat();
    void Notify() {}
    void OpenEmoji();
    void ChatTpye(bool toggle, NewCommunicationChannel channel);
    void ReceiveChat(bool fromSelf, const std::string& senderName, const std::string& message);

    /// The length as a person counts it: a sprite tag is one, and so is a letter with its marks.
    static int CountTotalElements(std::string_view text);

    /// The most messages that a channel's panel holds; each beyond them takes the place of the oldest, since
    /// every tile laid out costs the frame while the window is open.
    static constexpr size_t MostTiles = 200;

private:
    void ChatValueChance(const std::string& value);
    void CreateChatTile(bool fromSelf, const std::string& senderName, const std::string& message);

    Ref<::PlayerChat> PlayerChat;
    Ref<UI_Chat_PopUp> view;
    std::map<NewCommunicationChannel, ChatChannel> chatContainers;
    NewCommunicationChannel chatChanelCureent = NewCommunicationChannel::World;
};
