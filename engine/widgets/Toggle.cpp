/*
 * Keeps an on-or-off state, shows it through the marks and announces the changes made by `SetOn`.
 */
#include "engine/widgets/Toggle.h"

#include "engine/content/Registry.h"

namespace engine {

REGISTER_COMPONENT(Toggle);

void Toggle::SetOn(bool on) {
    if (on == isOn)
        return;

    SetOnSilently(on);
    // This toggle is already on here. Each sibling turned off runs its own actions and `Changed`
    // before this one's, so listeners hear of the old tab first.
    if (on && exclusive && GetObject().Parent())
        for (const Ref<Object>& sibling : GetObject().Parent()->Children())
            if (const Ref<Toggle> other = sibling->GetComponent<Toggle>(); other && other != this && other->exclusive)
                other->SetOn(false);

    for (const ConfiguredAction& action : actions)
        Guarded("a toggle's action", [&] { action.Invoke(); });
    Changed.Raise(on);
}

void Toggle::SetOnSilently(bool on) {
    isOn = on;
    for (const Ref<Object>& mark : marks)
        if (mark)
            mark->SetActive(on);
}

void Toggle::OnClick(const PointerEvent&) {
    if (CanBeUsed())
        SetOn(exclusive || !isOn);
}

}  // namespace engine
