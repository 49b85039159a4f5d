#pragma once

#include "game/core/Engine.h"

namespace engine {
class CanvasGroup;
}

/// Pulses the canvas group of its object, once in two seconds.
class FlashingUI : public Component {
public:
    /// The direction to start in, from an alpha between the ends.
    bool fadeIn = false;
    FIELDS(fadeIn)

private:
    void OnCreate() override;
    void Update() override;

    Ref<CanvasGroup> uiObject;
};
