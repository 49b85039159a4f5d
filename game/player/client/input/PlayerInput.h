#pragma once

#include "engine/input/InputActionAsset.h"
#include "game/core/Engine.h"

/// Holds the shared copy of the input asset for the owner. The camera rigs' look actions belong to that copy,
/// so the input manager, which has its own, never stops the view from turning.
class PlayerInput : public Component {
public:
    std::shared_ptr<InputActionAsset> actions;

private:
    void OnDestroy() override {
        if (actions)
            actions->Disable();
    }
};
