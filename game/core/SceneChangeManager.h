#pragma once

#include "game/core/Engine.h"

/// Replaces the loaded scenes with another as soon as it starts.
class SceneChangeManager : public Component {
public:
    std::string sceneName;
    FIELDS(sceneName)

private:
    void OnStart() override;
};
