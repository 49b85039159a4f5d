/*
 * Runs the chat window: it binds the popup's widgets, sends typed text through PlayerChat and
 * shows incoming messages as pooled tiles. InitializedLocalChat has to run before the other
 * instance methods, because it fills the view, the PlayerChat reference and the channel map that
 * they use. From then on the selected channel is the shared state: ChatTpye changes it, and
 * CreateChatTile reads it to pick the panel.
 */
#include "game/social/client/NewChatManager.h"

#include "engine/base/Settings.h"
#include "engine/content/Registry.h"
#include "engine/widgets/text/Markup.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/client/QuestManager.h"
#include "game/social/PlayerChat.h"
#include "game/social/client/ChatWidgets.h"
#include "game/social/client/MessageContent.h"
#include "game/social/client/UI_Chat_PopUp.h"
#include "game/social/client/hosted/ChatManager.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(NewChatManager);
REGISTER_COMPONENT(UI_Chat_PopUp);
REGISTER_COMPONENT(MessageContent);

void NewChatManager::InitializedLocalChat() {
    using enum NewCommunicationChannel;
    // The local player must already exist here, as must the UI_Manager that holds the popup.
    PlayerChat = LocalPlayer()->PlayerChat;
    view = UI_Manager::Instance()->chat_PopUp;
    AddEmojiButtons(emojiSpriteAsset, emojiIcon, *view->emojiContainer,
                    [input = view->chatInputField](const std::string& tag) {
                        // A tag counts as one element, so any count below the limit leaves room
                        // for it. With a limit of 50, a click at 49 still adds the tag and a click
                        // at 50 does nothing.
                        if (CountTotalElements(input->GetText()) < input->limit)
                            input->SetText(input->GetText() + tag);
                    });
    // All has no entry, so passing it to ChatTpye would make at() throw.
    chatContainers = {
        {World, {view->worldPanel, view->worldContainer}},       {Event, {view->eventPanel, view->eventContainer}},
        {Private, {view->privatePanel, view->privateContainer}}, {Friend, {view->friendPanel, view->friendContainer}},
        {Party, {view->partyPanel, view->partyContainer}},       {Guild, {view->guildPanel, view->guildContainer}},
        {System, {view->systemPanel, view->systemContainer}},
    };

    // With hosted_chat on, the open button gets no handler from this class; the other buttons are
    // bound either way.
    if (App().GetSettings().hosted_chat)
        ChatManager::Instance()->LocalInitialized().Forget();
    else
        view->openChatButton->Clicked.Add(this, &NewChatManager::OpenChat);
    view->closeChatButton->Clicked.Add(this, &NewChatManager::CloseChat);
    view->sendButton->Clicked.Add(this, &NewChatManager::SendChat);
    view->notifyButton->Clicked.Add(this, &NewChatManager::Notify);
    view->emojiButton->Clicked.Add(this, &NewChatManager::OpenEmoji);
    view->worldToggle->Changed.Add(this, [this](bool on) { ChatTpye(on, World); });
    view->friendToggle->Changed.Add(this, [this](bool on) { ChatTpye(on, Friend); });
    view->chatInputField->Changed.Add(this, &NewChatManager::ChatValueChance);
    // Writes the counter once for the empty field, before the first edit raises Changed.
    ChatValueChance("");
}

int NewChatManager::CountTotalElements(std::string_view text) {
    // Each complete tag shrinks to one placeholder and other bytes are copied singly, which puts
    // multi-byte letters back together before they are counted. For a tag between "a" and "b" the
    // counted text has three characters and so four boundaries, both ends included, which gives 3.
    std::string counted;
    while (!text.empty()) {
        // A "<sprite" with no closing bracket is ordinary text and counts letter by letter.
        const auto tagEnd = text.starts_with("<sprite") ? text.find('>') : text.npos;
        counted += tagEnd == text.npos ? text.substr(0, 1) : MarkedText::Placeholder;
        text.remove_prefix(tagEnd == text.npos ? 1 : tagEnd + 1);
    }
    return static_cast<int>(CharacterBoundaries(ToValidUtf8(counted)).size()) - 1;
}

void NewChatManager::ChatValueChance(const std::string& value) {
    view->chatCountText->text = fmt::format("{0} / {1}", CountTotalElements(value), view->chatInputField->limit);
}

void NewChatManager::ChatTpye(bool toggle, NewCommunicationChannel channel) {
    // Changed also fires for the toggle being switched off; only the one switched on selects a
    // channel.
    if (!toggle)
        return;
    // Has to come before the assignment, while chatChanelCureent still names the old panel.
    // Selecting the same channel again hides its panel and shows it once more.
    chatContainers.at(chatChanelCureent).chatPanel->SetActive(false);
    chatChanelCureent = channel;
    const Ref<ScrollView> panel = chatContainers.at(channel).chatPanel;
    panel->SetActive(true);
    panel->SetValue(0);
    LogInfo("Select {}", EnumName(channel));
}

void NewChatManager::OpenChat() {
    view->chatPanel->SetActive(true);
    view->emojiPanel->SetActive(false);
    view->worldToggle->SetOn(true);
    // Called directly so that World is selected even if its toggle was already on and raises no
    // change.
    ChatTpye(true, NewCommunicationChannel::World);
    QuestManager::Instance()->DisplayQuestNavigation(false);
}

void NewChatManager::CloseChat() {
    view->chatPanel->SetActive(false);
    QuestManager::Instance()->DisplayQuestNavigation(true);
}

void NewChatManager::OpenEmoji() {
    view->emojiPanel->SetActive(!view->emojiPanel->IsActiveSelf());
}

void NewChatManager::SendChat() {
    if (view->chatInputField->GetText().empty())
        return;
    // The send is not awaited: the field is emptied at once, whatever comes of it.
    PlayerChat->ClientSendMessage(view->chatInputField->GetText()).Forget();
    view->chatInputField->SetText("");
}

void NewChatManager::ReceiveChat(bool fromSelf, const std::string& senderName, const std::string& message) {
    CreateChatTile(fromSelf, senderName, message);
}

void NewChatManager::CreateChatTile(bool fromSelf, const std::string& senderName, const std::string& message) {
    ChatChannel& channel = chatContainers.at(chatChanelCureent);
    const Ref<ObjectPoolManager> pools = ObjectPoolManager::Instance();
    if (channel.tiles.size() >= MostTiles) {
        // A copy, not a reference, because pop_front destroys the pair. At 200 tiles the oldest
        // goes back to its pool before the new one is taken, so the count stays at MostTiles.
        const auto [pool, oldest] = channel.tiles.front();
        channel.tiles.pop_front();
        pools->ReturnUIObjectToPool(pool, oldest);
    }
    const PoolKeys pool = fromSelf ? PoolKeys::senderMessage : PoolKeys::receiverMessage;
    const Ref<Object> tile = pools->GetUIObjectInPool(pool, channel.chatContainer);
    // The pool key is kept with the tile because own and received messages come from different
    // pools, and each tile must return to the right one.
    channel.tiles.emplace_back(pool, tile);

    tile->GetComponent<MessageContent>()->Show(senderName, message, chatProfileSptire);
    if (view->chatPanel->IsActive())
        channel.chatPanel->SetValue(0);
}
