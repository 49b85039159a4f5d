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
    FIELDS(interactedButtonGroup, icon, bg, description, button)

    /// A button from the pool, shown at the end of the panel's list.
    static Ref<UIInteractButton> Take();
    void Return();

    /// Shrinks and fades the button, which takes no more taps.
    void PlayInteractedAnimation(std::function<void()> onComplete);
    /// Undoes that.
    void Restore();

private:
    void OnDisable() override;
};
