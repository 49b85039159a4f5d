/*
 * Creates a speech bubble over a parent, sizes it to its wrapped text and lets it close by itself.
 * Create removes the parent's earlier bubble, places the new one and hands over to Setup, which
 * shifts it upwards from that place, so the position must be set first.
 */
#include "game/creatures/client/ambient/InteractChatBubble.h"

#include "engine/animation/Animator.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/widgets/Widgets.h"

REGISTER_COMPONENT(GameAssetManager);
REGISTER_COMPONENT(InteractChatBubble);

namespace {
constexpr std::size_t LineLength = 50;
/// Metres that the bubble rises for each further line.
constexpr float LineLift = 0.1f;
constexpr float OpenTime = 2;
constexpr float CloseTime = 0.25f;
}  // namespace

Ref<InteractChatBubble> InteractChatBubble::Create(Object& parent, Vec3 localPosition, const std::string& text) {
    for (const Ref<Object>& child : parent.Children())
        if (child->GetComponent<InteractChatBubble>())
            child->Destroy();
    const auto bubble =
        Instantiate<InteractChatBubble>(GameAssetManager::Instance()->chatBubbleTemplate, {.parent = parent});
    bubble->GetObject().SetLocalPosition(localPosition);
    bubble->Setup(text);
    return bubble;
}

std::string InteractChatBubble::WrapText(const std::string& text, std::size_t maxLineLength) {
    std::string wrapped;
    std::size_t lineLength = 0;
    for (const std::string& word : Split(text, ' ')) {
        // The count includes the space after each word. With a limit of 10, "good day" brings it
        // to 9, and "traveller" would make 18, so it starts a new line.
        if (lineLength + word.size() > maxLineLength) {
            wrapped += '\n';
            lineLength = 0;
        }
        wrapped += word + ' ';
        lineLength += word.size() + 1;
    }
    // Removes the space left after the last word. For a text of blanks alone the search finds
    // nothing, and its result plus one wraps to 0, which empties the string.
    return wrapped.erase(wrapped.find_last_not_of(" \t\r\n") + 1);
}

void InteractChatBubble::Setup(const std::string& text) {
    const std::string wrapped = WrapText(text, LineLength);
    npcText->text = wrapped;
    Object& bubble = GetObject();
    // Two line breaks, for instance, lift the bubble by 0.2 metres.
    bubble.SetLocalPosition(bubble.LocalPosition() + Axis::Up * LineLift * float(std::ranges::count(wrapped, '\n')));
    const Vec2 size = npcText->NaturalSize();
    // The bubble is as large as its background, and stands on the place that it is given.
    Widget& whole = WidgetOf(bubble);
    whole.size = size + Vec2(30, 20);
    // Half the height, turned into metres, raises the centre so that the lower edge rests on the
    // place. At 100 units to the metre, a bubble 60 units high goes up by 0.3.
    bubble.SetLocalPosition(bubble.LocalPosition() +
                            Axis::Up * (whole.size.y / 2 / bubble.GetComponent<Canvas>()->unitsPerMetre));
    npcText->GetObject().SetLocalPosition({-size.x / 2, 3.3f, -3});

    CallAfter("Close", OpenTime, [this] { GetComponent<Animator>()->CrossFade("CloseChatBubbleAnimation", 0); });
    // The closing animation starts at 2 seconds and the object goes at 2.25, which leaves it a
    // quarter of a second to play.
    bubble.Destroy(OpenTime + CloseTime);
}
