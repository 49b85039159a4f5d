#include "engine/content/Registry.h"
#include "engine/widgets/OnScreenControls.h"
#include "game/core/Engine.h"

/// A stick whose knob is back in the middle when it is next shown.
class ResettableOnScreenStick : public OnScreenStick {
    void OnDisable() override {
        GetObject().SetLocalPosition(Vec3(0));
        OnScreenStick::OnDisable();
    }
};

REGISTER_COMPONENT(ResettableOnScreenStick);
