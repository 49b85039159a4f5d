#pragma once

#include "engine/content/ConfiguredAction.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

/// Runs its actions when clicked: first those configured in content, then the handlers of `Clicked`.
/// `Clicked.Clear()` therefore leaves the configured ones.
class Button : public Pressable {
public:
    std::vector<ConfiguredAction> actions;

    FIELDS_WITH_BASE(Pressable, actions)

    Event<> Clicked;

    /// Runs the actions, whether or not a person could press it now.
    void Invoke();
    /// Sets the text of the first label under it.
    void SetCaption(std::string text);

    void OnClick(const PointerEvent&) override;

private:
    float PressDepth() const override { return 6; }
};

}  // namespace engine
