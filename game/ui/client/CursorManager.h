#pragma once

#include <map>

#include "game/core/Singleton.h"

/// Frees and shows the mouse cursor while any interface state needs it, and otherwise locks and hides it.
/// In the world that makes one rule: the cursor is free while a window, the display's menu or a dialogue shows
/// ("window"), or while the cursor key has freed it for the buttons of the display ("alt_interact"), and held in
/// play. A window's opening or closing ends what the key did, so play always resumes with the cursor held.
class CursorManager : public SingletonPersistent<CursorManager> {
public:
    std::map<std::string, bool> uiStates{
        {"inventory", false},    {"option", false},  {"map", false},    {"tutorial", false}, {"selectmap", false},
        {"lobby", false},        {"unstuck", false}, {"chest", false},  {"shop", false},     {"summary", false},
        {"alt_interact", false}, {"login", false},   {"loading", false}};

    bool IsAnyUIActive() const;
    void TurnOffUI();
    /// The cursor key: in play, frees the cursor for the display, or holds it again; else it does nothing.
    void ToggleFreedByKey();
    /// Whether a window, the menu or a dialogue takes the pointer now.
    void SetWindowShown(bool shown);

private:
    void OnStart() override { uiStates["login"] = true; }
    void Update() override { Apply(); }
    /// Puts the states into the screen and the input at once: a click queued in the same frame as the key that freed
    /// or held the cursor goes where the cursor now stands, to a button or to the fight.
    void Apply();
};
