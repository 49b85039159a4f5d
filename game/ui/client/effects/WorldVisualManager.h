#pragma once

#include "game/core/Singleton.h"

/// Takes the player out of the fray while they read or watch something.
class WorldVisualManager : public Singleton<WorldVisualManager> {
public:
    /// Blurs the world and asks the server to make the player invisible, or undoes both.
    void SetBlur(bool isBlur);
};
