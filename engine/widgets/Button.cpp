/*
 * Runs a button's actions on a click if it can be used, or directly through Invoke.
 */
#include "engine/widgets/Button.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Label.h"

namespace engine {

REGISTER_COMPONENT(Button);

void Button::Invoke() {
    for (const ConfiguredAction& action : actions)
        Guarded("a button's action", [&] { action.Invoke(); });
    Clicked.Raise();
}

void Button::SetCaption(std::string text) {
    // Needs a label under the button; an inactive one will do.
    GetComponentInChildren<Label>(Inactive::Include)->text = std::move(text);
}

void Button::OnClick(const PointerEvent&) {
    if (CanBeUsed())
        Invoke();
}

}  // namespace engine
