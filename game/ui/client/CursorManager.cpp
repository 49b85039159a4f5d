/*
 * Keeps a named flag for each interface that wants the pointer, and sets the cursor's visibility,
 * its lock and the mouse capture together from whether one of them is set.
 */
#include "game/ui/client/CursorManager.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

REGISTER_COMPONENT(CursorManager);

bool CursorManager::IsAnyUIActive() const {
    return std::ranges::any_of(uiStates, [](const auto& state) { return state.second; });
}

// Only the flags change here; the cursor follows at the next `Apply`.
void CursorManager::TurnOffUI() {
    for (auto& [key, active] : uiStates)
        active = false;
}

void CursorManager::ToggleFreedByKey() {
    bool& freed = uiStates["alt_interact"];
    // Where something else has freed the cursor the key has nothing to do, and must not leave it freed for later.
    const bool freedElsewhere =
        std::ranges::any_of(uiStates, [&](const auto& state) { return state.second && &state.second != &freed; });
    freed = !freed && !freedElsewhere;
    Apply();
}

void CursorManager::SetWindowShown(bool shown) {
    // This key is not among the starting states: the first lookup adds it as false, so a first
    // call with false changes nothing.
    bool& window = uiStates["window"];
    if (window == shown)
        return;
    window = shown;
    uiStates["alt_interact"] = false;
    Apply();
}

void CursorManager::Apply() {
    if (App().IsServer())
        return;
    Screen& screen = Service<Screen>();
    screen.cursorVisible = IsAnyUIActive();
    screen.cursorLocked = !screen.cursorVisible;
    Service<Input>().mouseCaptured = screen.cursorLocked;
}
