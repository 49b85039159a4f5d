#pragma once

#include "game/core/Singleton.h"

namespace engine {
class Label;
class Widget;
}  // namespace engine

/// Holds the template of the speech bubbles.
class GameAssetManager : public Singleton<GameAssetManager> {
public:
    TemplatePtr chatBubbleTemplate;
    FIELDS(chatBubbleTemplate)
};

/// A short-lived speech bubble in the world. A parent has at most one, the newest.
class InteractChatBubble : public Component {
public:
    Ref<Widget> background;
    Ref<Label> npcText;
    FIELDS(background, npcText)

    static Ref<InteractChatBubble> Create(Object& parent, Vec3 localPosition, const std::string& text);
    /// Breaks a text between words, so that no line is longer than that unless a single word is.
    static std::string WrapText(const std::string& text, std::size_t maxLineLength);

private:
    void Setup(const std::string& text);
};
