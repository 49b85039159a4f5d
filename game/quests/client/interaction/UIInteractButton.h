#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// A pooled button of the interaction panel. It goes back to the pool as good as new: without handlers, whole
/// and solid.
class UIInteractButton : public Component {
public:
    Ref<CanvasGroup> interactedButtonGroup;
    Ref<Image> icon, bg;
    Ref<Label> description;
    Ref<Button> button;
    /// The key cap on the corner, shown on the button that the interact key presses.
    Ref<Object> keyMark;
    Ref<Label> keyName;
    FIELDS(interactedButtonGroup, icon, bg, description, button, keyMark, keyName)

    /// A button from the pool, shown at the end of the panel's list.
    static Ref<UIInteractButton> Take();
    void Return();

    /// Shrinks and fades the button, which takes no more taps.
    void PlayInteractedAnimation(std::function<void()> onComplete);
    /// Undoes that.
    void Restore();
    /// Shows the name of the key that presses this button on its corner; an empty one hides the mark.
    void MarkTheKey(const std::string& key);
    /// The key named on its corner; empty where it has no mark.
    std::string MarkedKey() const;

private:
    void OnDisable() override;
};
