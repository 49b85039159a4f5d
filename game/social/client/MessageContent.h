#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// One message in the chat window. Layout fits its bubble to the text when it is first shown.
class MessageContent : public Component {
public:
    Ref<Image> profile;
    Ref<Label> senderName;
    Ref<Image> chatBG;
    Ref<Label> messageText;
    FIELDS(profile, senderName, chatBG, messageText)

    std::string UserID;

    void Show(const std::string& sender, const std::string& message, const TexturePtr& picture) {
        senderName->text = sender;
        messageText->text = message;
        profile->picture = picture;
    }
};
