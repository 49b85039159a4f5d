#pragma once

#include <map>

#include "game/core/Singleton.h"

/// Frees and shows the mouse cursor while any interface state needs it, and otherwise locks and hides it.
class CursorManager : public SingletonPersistent<CursorManager> {
public:
    std::map<std::string, bool> uiStates{
        {"inventory", false},    {"option", false},  {"map", false},    {"tutorial", false}, {"selectmap", false},
        {"lobby", false},        {"unstuck", false}, {"chest", false},  {"shop", false},     {"summary", false},
        {"alt_interact", false}, {"login", false},   {"loading", false}};

    bool IsAnyUIActive() const;
    void TurnOffUI();

private:
    void OnStart() override { uiStates["login"] = true; }
    void Update() override;
};
